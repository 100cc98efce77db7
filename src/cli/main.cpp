// tarnwick-cli: the same core as the window program, for scripts and
// terminals. Exit status: 0 success, 1 the input was refused or a file (or
// standard output) could not be read or written, 2 the command line was
// wrong. What goes to standard output is gathered first and written at the
// end, so that a failed write is seen and reported.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/byte_order_mark.h"
#include "app/text_check.h"
#include "cli/args.h"
#include "cli/input_files.h"
#include "cli/std_streams.h"
#include "cli/write_output.h"
#include "common/command_line.h"
#include "generator/registry.h"

namespace tarnwick::cli {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// The samples: standard input when no file, or "-", is named. Each is read
// whole before any is inferred from.
Result<std::vector<InputBytes>> readSamples(const Args& args) {
    std::vector<InputBytes> read;
    for (const std::string& file : args.files.empty() ? std::vector<std::string>{"-"} : args.files) {
        Result<InputBytes> bytes = ReadInput(file);
        if (!bytes) return bytes.error();
        Result<void> text = app::checkIsText(file == "-" ? "standard input" : file, bytes->view());
        if (!text) return text.error();
        read.push_back(std::move(bytes.value()));
    }
    return read;
}

// A file's bytes as the sample they hold, as the window's Load File reads
// them: without a byte order mark in front.
std::string_view sampleOf(const InputBytes& bytes) { return app::withoutByteOrderMark(bytes.view()); }

// One plain sample is read as the window reads its text area; several, or
// JSON Lines, merge into one model, each named in its errors.
bool manySamples(const Args& args) { return args.files.size() > 1 || args.lines; }

std::vector<schema::Sample> samplesOf(const Args& args, const std::vector<InputBytes>& read) {
    std::vector<schema::Sample> samples;
    for (size_t i = 0; i < read.size(); ++i) {
        const std::string file = args.files.empty() ? "-" : args.files[i];
        samples.push_back(schema::Sample{sampleOf(read[i]), file == "-" ? "standard input" : file, args.lines});
    }
    return samples;
}

// Returns the status so that callers can end with "return usage(...)". It writes to standard error
// only, which keeps piped output free of it.
int usage(const std::string& problem) {
    std::cerr << "tarnwick-cli: " << problem << "\n" << kUsage;
    return kUsageError;
}

schema::InferOptions inferOptions(const Args& args) {
    schema::InferOptions options;
    options.detectMaps = args.maps;
    options.emptyArraysUnknown = args.emptyArraysUnknown;
    options.mergeIdentical = args.mergeIdentical;
    options.detectUnions = args.unions;
    options.mergeSimilar = args.mergeSimilar;
    options.detectEnums = args.enums;
    options.detectDates = args.dates;
    return options;
}

int validate(const Args& args, std::string& out) {
    Result<std::vector<InputBytes>> read = readSamples(args);
    if (!read) {
        std::cerr << read.error().text() << "\n";
        return kFailed;
    }
    const app::App app = app::NewApp();
    const app::ValidationResult result = manySamples(args)
                                             ? app.ValidateSamples(samplesOf(args, read.value()), inferOptions(args))
                                             : app.ValidateJSON(sampleOf(read->front()), inferOptions(args));
    if (args.json) {
        out += app::toJson(result) + "\n";
    } else if (result.Valid) {
        out += result.Message + "\n";
    } else {
        std::cerr << result.Error << "\n";
    }
    return result.Valid ? kOk : kFailed;
}

// The language key --lang names, "all", or "" for a name of no language.
std::string languageOf(const std::string& name) {
    std::string lower = name;
    // Lowers ASCII letters only, whatever the locale, so "ALL" matches; KeyFor still gets the name
    // as it was typed.
    for (char& c : lower) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (lower == "all") return "all";
    return generator::KeyFor(name);
}

std::string languageKeys() {
    std::string keys;
    // Each key brings its own separator because "all" always follows: keys a and b give "a, b,
    // all".
    for (const auto& key : generator::Languages()) keys += key + ", ";
    return keys + "all";
}

int generate(const Args& args, std::string& out) {
    const std::string lang = languageOf(args.lang);
    if (lang.empty()) return usage("unknown language: " + args.lang + " (one of " + languageKeys() + ")");
    Result<std::vector<InputBytes>> read = readSamples(args);
    if (!read) {
        std::cerr << read.error().text() << "\n";
        return kFailed;
    }
    app::GenerateRequest request{"", args.root};
    request.DetectMaps = args.maps;
    request.EmptyArraysUnknown = args.emptyArraysUnknown;
    request.MergeIdentical = args.mergeIdentical;
    request.DetectUnions = args.unions;
    request.MergeSimilar = args.mergeSimilar;
    request.DetectEnums = args.enums;
    request.DetectDates = args.dates;
    request.CSharpRequired = args.csharpRequired;
    request.UnknownType = args.unknownType;
    request.Namespace = args.namespaceName;
    app::GenerateResponse response;
    if (manySamples(args)) {
        response = app::NewApp().GenerateFromSamples(request, samplesOf(args, read.value()));
    } else {
        request.JSON = app::withoutByteOrderMark(read->front().take());
        response = app::NewApp().GenerateModels(request);
    }
    if (lang != "all") {
        std::erase_if(response.Files, [&](const app::GeneratedFile& f) { return f.Language != lang; });
    }
    if (args.json) {
        out += app::toJson(response) + "\n";
        if (!response.Success) return kFailed;
    } else if (!response.Success) {
        std::cerr << response.Error << "\n";
        return kFailed;
    }
    if (args.outDir) {
        for (const auto& file : response.Files) {
            if (auto err = writeOutput(*args.outDir, file.FileName, file.Code)) {
                std::cerr << err->text() << "\n";
                return kFailed;
            }
        }
        return kOk;
    }
    if (args.json) return kOk;
    const bool one = response.Files.size() == 1;
    for (size_t i = 0; i < response.Files.size(); ++i) {
        const auto& file = response.Files[i];
        if (!one) out += (i ? "\n==> " : "==> ") + file.FileName + " <==\n";
        out += file.Code;
    }
    return kOk;
}

}  // namespace
}  // namespace tarnwick::cli

int main(int argc, char** argv) {
    using namespace tarnwick::cli;
    std::ios::sync_with_stdio(false);
    setUpStandardStreams();
    const Args args = parseArgs(tarnwick::CommandLineArguments(argc, argv));
    if (!args.usageError.empty()) return usage(args.usageError);
    std::string out;
    int status = kOk;
    if (args.command == "help") {
        out = kUsage;
    } else if (args.command == "version") {
        out = "tarnwick-cli " TARNWICK_VERSION "\n";
    } else {
        status = args.command == "validate" ? validate(args, out) : generate(args, out);
    }
    if (auto err = writeStandardOutput(out)) {
        std::cerr << err->text() << "\n";
        return kFailed;
    }
    return status;
}
