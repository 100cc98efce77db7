#include "shell/win32/clipboard.h"

#include <windows.h>

#include <cwchar>

#include "common/wide_text.h"

namespace tarnwick::shell::win32 {
namespace {

// Another program may hold the clipboard open for a moment (one writing to
// it, a clipboard manager): try for about half a second.
bool openClipboard() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

Result<std::string> readClipboardText() {
    if (!openClipboard()) return Error::io("the clipboard could not be read: another program keeps it open");
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The text ends at its NUL, but never beyond the memory block,
            // whatever the program that wrote it left there.
            const size_t most = GlobalSize(data) / sizeof(wchar_t);
            text = Narrow(std::wstring_view(units, wcsnlen(units, most)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace tarnwick::shell::win32
