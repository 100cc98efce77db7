// tarnwick-cli: the same core as the window program, for scripts and
// terminals. Exit status: 0 success, 1 the input was refused or a file could
// not be read or written, 2 the command line was wrong.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "cli/args.h"
#include "cli/read_input.h"
#include "cli/std_streams.h"
#include "cli/write_output.h"
#include "generator/registry.h"

namespace tarnwick::cli {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

int usage(const std::string& problem) {
    std::cerr << "tarnwick-cli: " << problem << "\n" << kUsage;
    return kUsageError;
}

int validate(const Args& args) {
    Result<std::string> sample = readInput(args.file);
    if (!sample) {
        std::cerr << sample.error().text() << "\n";
        return kFailed;
    }
    const app::ValidationResult result = app::NewApp().ValidateJSON(sample.value());
    if (args.json) {
        std::cout << app::toJson(result) << "\n";
    } else if (result.Valid) {
        std::cout << result.Message << "\n";
    } else {
        std::cerr << result.Error << "\n";
    }
    return result.Valid ? kOk : kFailed;
}

bool knownLanguage(const std::string& lang) {
    return lang == "all" || !generator::InfoFor(lang).Language.empty();
}

std::string languageKeys() {
    std::string keys;
    for (const auto& key : generator::Languages()) keys += key + ", ";
    return keys + "all";
}

int generate(const Args& args) {
    if (!knownLanguage(args.lang)) return usage("unknown language: " + args.lang + " (one of " + languageKeys() + ")");
    Result<std::string> sample = readInput(args.file);
    if (!sample) {
        std::cerr << sample.error().text() << "\n";
        return kFailed;
    }
    app::GenerateResponse response = app::NewApp().GenerateModels(app::GenerateRequest{sample.value(), args.root});
    if (args.lang != "all") {
        std::erase_if(response.Files, [&](const app::GeneratedFile& f) { return f.Language != args.lang; });
    }
    if (args.json) {
        std::cout << app::toJson(response) << "\n";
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
        if (!one) std::cout << (i ? "\n" : "") << "==> " << file.FileName << " <==\n";
        std::cout << file.Code;
    }
    return kOk;
}

}  // namespace
}  // namespace tarnwick::cli

int main(int argc, char** argv) {
    using namespace tarnwick::cli;
    std::ios::sync_with_stdio(false);
    setUpStandardStreams();
    const Args args = parseArgs(commandLineArguments(argc, argv));
    if (!args.usageError.empty()) return usage(args.usageError);
    if (args.command == "help") {
        std::cout << kUsage;
        return kOk;
    }
    if (args.command == "version") {
        std::cout << "tarnwick-cli " TARNWICK_VERSION "\n";
        return kOk;
    }
    return args.command == "validate" ? validate(args) : generate(args);
}
