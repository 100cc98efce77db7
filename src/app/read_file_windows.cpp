// Reading with the wide Windows calls, so that any name the user can pick
// reaches the file system unchanged.
#include "app/read_file.h"

#include <windows.h>

#include "app/windows_io.h"
#include "common/wide_text.h"

namespace tarnwick::app {
namespace {

// Until the end; a pipe whose writer is done ends it too.
Result<std::string> readToEnd(HANDLE from, const std::string& name, size_t sizeHint) {
    std::string data;
    data.reserve(sizeHint);
    char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer, sizeof buffer, &got, nullptr)) {
            DWORD code = GetLastError();
            if (code == ERROR_BROKEN_PIPE) return data;
            return ioError("read", name, code);
        }
        if (got == 0) return data;
        data.append(buffer, got);
    }
}

}  // namespace

Result<std::string> ReadWholeFile(const std::string& path) {
    std::wstring wide = Widen(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return Error::io("read " + path + ": is a directory");
    }
    Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) return ioError("open", path, GetLastError());
    LARGE_INTEGER size;
    size_t hint = GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 ? size_t(size.QuadPart) : 0;
    return readToEnd(file.get(), path, hint);
}

// Typed text arrives from a console as UTF-16 and is read as such, whatever
// the console's code page; a pipe or a file gives its bytes unchanged.
Result<std::string> ReadStandardInput() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in == nullptr || in == INVALID_HANDLE_VALUE) return std::string();
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode)) {
        std::wstring typed;
        wchar_t buffer[4096];
        for (;;) {
            DWORD got = 0;
            if (!ReadConsoleW(in, buffer, sizeof buffer / sizeof buffer[0], &got, nullptr)) {
                return Error::io("read standard input: the console could not be read");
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
    return readToEnd(in, "standard input", 0);
}

}  // namespace tarnwick::app
