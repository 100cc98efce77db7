#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "common/command_line.h"
#include "common/wide_text.h"

namespace tarnwick {

std::vector<std::string> CommandLineArguments(int, char**) {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

}  // namespace tarnwick
