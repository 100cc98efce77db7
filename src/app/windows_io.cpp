/*
 * Puts Win32 error codes into words for Error values and closes file handles exactly once. ioError
 * builds the message around causeOf, and Handle::close returns a code that can be passed to it.
 */
#include "app/windows_io.h"

#include <string>

#include "common/wide_text.h"

namespace tarnwick::app {
namespace {

std::string causeOf(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return "no such file or directory";
    case ERROR_ACCESS_DENIED: return "permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "the file is in use by another program";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "no space left on device";
    case ERROR_WRITE_PROTECT: return "read-only file system";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return "invalid file name";
    default: break;
    }
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree below. Inserts are ignored because no arguments are passed for them. On failure
    // text stays null, which LocalFree accepts.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string cause = length > 0 ? Narrow(std::wstring_view(text, length)) : "error " + std::to_string(code);
    LocalFree(text);
    // System messages usually end in a full stop and a line break, which would break up a one-line
    // error.
    while (!cause.empty() && (cause.back() == '\n' || cause.back() == '\r' || cause.back() == '.' ||
                              cause.back() == ' ')) {
        cause.pop_back();
    }
    if (!cause.empty() && cause[0] >= 'A' && cause[0] <= 'Z') cause[0] = char(cause[0] - 'A' + 'a');
    return cause;
}

}  // namespace

Error ioError(std::string_view verb, std::string_view path, DWORD code) {
    return Error::io(std::string(verb) + " " + std::string(path) + ": " + causeOf(code));
}

Handle::~Handle() {
    if (valid()) CloseHandle(h_);
}

DWORD Handle::close() {
    BOOL ok = CloseHandle(h_);
    // Marked invalid even when closing failed, so the destructor does not close the same handle
    // value again.
    h_ = INVALID_HANDLE_VALUE;
    return ok ? 0 : GetLastError();
}

}  // namespace tarnwick::app
