#include <windows.h>

#include "app/files.h"
#include "cli/read_input.h"
#include "common/wide_text.h"

namespace tarnwick::cli {
namespace {

// Typed text arrives from a console as UTF-16 and is read as such, whatever
// the console's code page; a pipe or a file gives its bytes unchanged.
Result<std::string> readStandardInput() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in == nullptr || in == INVALID_HANDLE_VALUE) return std::string();
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode)) {
        std::wstring typed;
        wchar_t buffer[4096];
        for (;;) {
            DWORD got = 0;
            if (!ReadConsoleW(in, buffer, sizeof buffer / sizeof buffer[0], &got, nullptr)) {
                return Error("read standard input: the console could not be read");
            }
            if (got == 0) break;
            // Ctrl+Z at the start of a line ends console input.
            std::wstring_view chunk(buffer, got);
            size_t end = chunk.find(L'\x1a');
            typed.append(chunk.substr(0, end));
            if (end != std::wstring_view::npos) break;
        }
        return Narrow(typed);
    }
    std::string data;
    char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr)) {
            DWORD code = GetLastError();
            if (code == ERROR_BROKEN_PIPE) break;  // the writer is done
            return Error("read standard input: error " + std::to_string(code));
        }
        if (got == 0) break;
        data.append(buffer, got);
    }
    return data;
}

}  // namespace

Result<std::string> readInput(const std::string& path) {
    if (path.empty() || path == "-") return readStandardInput();
    return app::readWholeFile(path);
}

}  // namespace tarnwick::cli
