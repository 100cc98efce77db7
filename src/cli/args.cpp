/*
 * Turns the argument list into an Args value in one pass from left to right. The first item picks
 * the command; the rest are flags, flag values or sample files. A mistake ends the pass at once
 * with a message in usageError, which main checks before it looks at the command and prints above
 * the usage text. The language name is not checked here but later, when generate runs.
 */
#include "cli/args.h"

#include "generator/namespace_name.h"

namespace tarnwick::cli {

const char* const kUsage =
    "usage: tarnwick-cli validate [OPTIONS] [--lines] [--json] [FILE...]\n"
    "       tarnwick-cli generate [OPTIONS] [--lines] [--lang LANGUAGE|all] [--root NAME] [--csharp-required]\n"
    "                             [--namespace NAME] [--unknown] [--out DIR] [--json] [FILE...]\n"
    "       tarnwick-cli --help | --version\n"
    "options (all off unless given):\n"
    "  --maps                  objects whose keys are data become maps\n"
    "  --empty-arrays-unknown  an empty array says nothing about its element\n"
    "  --merge-identical       object types of the same shape are declared once\n"
    "  --merge-similar         object types that mostly share their members are declared once\n"
    "  --unions                a member of clashing kinds keeps them as a union (not in --smart)\n"
    "  --enums                 string members with a small closed set of values become enums (not in --smart)\n"
    "  --dates                 strings that are all ISO 8601 date-times (or dates) get the date types (not in --smart)\n"
    "  --smart                 --maps, --empty-arrays-unknown, --merge-identical, --merge-similar and --unknown\n"
    "generate options (off unless given):\n"
    "  --csharp-required       C# properties never null or absent are `required`\n"
    "  --namespace NAME        a C# namespace and a Kotlin package, such as Acme.Models\n"
    "  --unknown               TypeScript says unknown, not any; TypeScript and C# say why\n"
    "input:\n"
    "  FILE...                 the samples, merged into one model (none, or -: standard input)\n"
    "  --lines                 each FILE is JSON Lines: one sample a line, blank lines skipped\n";

// Expects the arguments without the program name, so argv[0] is already the command. On an error
// the fields set so far stay filled in, so a caller must test usageError before it uses anything
// else.
Args parseArgs(const std::vector<std::string>& argv) {
    Args a;
    if (argv.empty()) {
        a.usageError = "missing command";
        return a;
    }
    a.command = argv[0];
    if (a.command == "--help" || a.command == "-h" || a.command == "help") {
        a.command = "help";
        return a;
    }
    if (a.command == "--version") {
        a.command = "version";
        return a;
    }
    if (a.command != "validate" && a.command != "generate") {
        a.usageError = "unknown command: " + a.command;
        return a;
    }
    // Guards the flags that only generate takes. Under validate they match no branch and end as
    // unknown options: "validate --lang all" gives "unknown option: --lang".
    const bool generate = a.command == "generate";
    bool haveStandardInput = false;
    for (size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        // Takes the item after a flag and moves i onto it, so the loop does not read it again as a
        // flag or file. In "generate --root Order a.json", i goes from 1 to 2 here, and the loop
        // goes on at 3 with a.json. The value is taken as it stands, even with a leading dash.
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= argv.size()) {
                a.usageError = std::string(flag) + " needs a value";
                return std::nullopt;
            }
            return argv[++i];
        };
        if (arg == "--json") {
            a.json = true;
        } else if (arg == "--lines") {
            a.lines = true;
        } else if (arg == "--maps") {
            a.maps = true;
        } else if (arg == "--empty-arrays-unknown") {
            a.emptyArraysUnknown = true;
        } else if (arg == "--merge-identical") {
            a.mergeIdentical = true;
        } else if (arg == "--unions") {
            a.unions = true;
        } else if (arg == "--merge-similar") {
            a.mergeSimilar = true;
        } else if (arg == "--enums") {
            a.enums = true;
        } else if (arg == "--dates") {
            a.dates = true;
        } else if (arg == "--smart") {
            // Each of these only ever admits what the plain output admits, or
            // more; --dates, --enums and --unions are left out, since the next
            // sample may hold what they would refuse (an empty date, a new
            // value, a third kind).
            a.maps = a.emptyArraysUnknown = a.mergeIdentical = a.mergeSimilar = true;
            // False for validate, which refuses --unknown as well, so this never undoes an earlier
            // --unknown.
            a.unknownType = generate;
        } else if (generate && arg == "--unknown") {
            a.unknownType = true;
        } else if (generate && arg == "--lang") {
            auto v = value("--lang");
            // The message is already in usageError when no value is left.
            if (!v) return a;
            a.lang = *v;
        } else if (generate && arg == "--root") {
            auto v = value("--root");
            if (!v) return a;
            a.root = *v;
        } else if (generate && arg == "--csharp-required") {
            a.csharpRequired = true;
        } else if (generate && arg == "--namespace") {
            auto v = value("--namespace");
            if (!v) return a;
            // Checked while parsing, so a bad name is a usage error (status 2) and no sample is
            // read first.
            if (Result<void> valid = generator::CheckNamespace(*v); !valid.ok()) {
                a.usageError = valid.error().text();
                return a;
            }
            a.namespaceName = *v;
        } else if (generate && arg == "--out") {
            auto v = value("--out");
            if (!v) return a;
            a.outDir = *v;
        } else if (arg == "--help" || arg == "-h") {
            // Drops whatever was asked for before it, but a mistake further left has already
            // returned: "validate --bogus --help" reports the unknown option.
            a.command = "help";
            return a;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            // Must come after every known flag. A lone "-" is one character long and passes on to
            // the branches below as standard input.
            a.usageError = "unknown option: " + arg;
            return a;
        } else if (arg == "-" && haveStandardInput) {
            a.usageError = "standard input (-) may be given only once";
            return a;
        } else {
            // Files keep the order given, and a named file may repeat; only "-" is limited to one.
            haveStandardInput = haveStandardInput || arg == "-";
            a.files.push_back(arg);
        }
    }
    return a;
}

}  // namespace tarnwick::cli
