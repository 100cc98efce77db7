#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::cli {

// What the command line asked for. Parsing never fails silently: a bad
// command line yields usageError.
struct Args {
    std::string command;       // "validate", "generate", "help", "version"
    bool json = false;         // --json
    std::string lang = "all";  // --lang
    std::string root;          // --root
    std::optional<std::string> outDir;  // --out
    std::vector<std::string> files;  // the samples; none, or "-", for standard input
    bool lines = false;              // --lines: each sample is JSON Lines
    bool maps = false;                // --maps (or --smart)
    bool emptyArraysUnknown = false;  // --empty-arrays-unknown (or --smart)
    bool mergeIdentical = false;      // --merge-identical (or --smart)
    bool unions = false;              // --unions (not --smart)
    bool mergeSimilar = false;        // --merge-similar (or --smart)
    bool enums = false;               // --enums (not --smart)
    bool dates = false;               // --dates (not --smart)
    bool unknownType = false;         // --unknown (generate only; or --smart)
    bool csharpRequired = false;      // --csharp-required (generate only; not --smart)
    std::string namespaceName;        // --namespace (generate only)
    std::string usageError;    // non-empty when the command line is wrong
};

Args parseArgs(const std::vector<std::string>& argv);

extern const char* const kUsage;

}  // namespace tarnwick::cli
