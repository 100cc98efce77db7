/*
 * Sorts the arguments from left to right into files and an action, and returns at the first one it
 * refuses.
 */
#include "window/window_arguments.h"

namespace tarnwick {

const char* const kWindowUsage =
    "usage: tarnwick [FILE...]\n"
    "       tarnwick --help | --version\n";

Result<WindowArguments> ParseWindowArguments(const std::vector<std::string>& args) {
    WindowArguments parsed;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // The empty check comes before arg[0] is read, so an empty argument counts as a file.
        // After "--", "--help" is a file too, and the action stays Open.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            parsed.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.action = WindowArguments::Action::Help;
        } else if (arg == "--version") {
            // Of --help and --version, the later one given wins.
            parsed.action = WindowArguments::Action::Version;
        } else if (arg == "-") {
            return Error::refused("the window cannot read standard input (-); give a file");
        } else {
            return Error::refused("unknown option: " + arg);
        }
    }
    return parsed;
}

}  // namespace tarnwick
