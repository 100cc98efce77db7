/*
 * Passes the files of a second start to the window that already runs, and reads them on the
 * receiving side. The sender makes its paths absolute, packs them into one block and waits for the
 * running window's answer; the receiver checks the tag and the sending process before it unpacks.
 * Both sides share the tag and the packing, so a change to one needs the same change in the other.
 */
#include "shell/win32/single_instance.h"

#include <cwchar>

#include "common/wide_text.h"
#include "shell/win32/shell_window.h"

namespace tarnwick::shell::win32 {
namespace {

// Marks a WM_COPYDATA as a hand-over of files: their UTF-8 paths, each
// ended by a zero byte.
constexpr ULONG_PTR kHandOver = 0x54524e57;  // "TRNW"
constexpr wchar_t kSenderClass[] = L"TarnwickHandOver";
constexpr UINT kHandOverTimeoutMs = 10000;

std::wstring imageOf(DWORD process) {
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) return {};
    // Room for the longest path Windows allows, 32767 characters and the ending zero.
    wchar_t path[32768];
    DWORD size = DWORD(std::size(path));
    std::wstring image = QueryFullProcessImageNameW(handle, 0, path, &size) ? std::wstring(path, size) : L"";
    CloseHandle(handle);
    return image;
}

// The sender is a window of a process that runs this same program file in
// this same session.
bool sentByThisProgram(HWND sender) {
    DWORD process = 0;
    if (sender == nullptr || GetWindowThreadProcessId(sender, &process) == 0) return false;
    DWORD senderSession = 0, ownSession = 0;
    if (!ProcessIdToSessionId(process, &senderSession) || !ProcessIdToSessionId(GetCurrentProcessId(), &ownSession) ||
        senderSession != ownSession) {
        return false;
    }
    const std::wstring theirs = imageOf(process);
    const std::wstring ours = imageOf(GetCurrentProcessId());
    // An image name that cannot be read is empty, and two empty names would compare equal, so our
    // own must be known. Case is ignored, as in Windows file names.
    return !ours.empty() && CompareStringOrdinal(theirs.c_str(), -1, ours.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

std::vector<std::string> absolutePaths(const std::vector<std::string>& paths) {
    std::vector<std::string> absolute;
    for (const std::string& path : paths) {
        const std::wstring wide = Widen(path);
        // Asked without a buffer, the call counts the ending zero; the second call does not. For
        // "C:\a.csv" size is 9 and written is 8. A path that cannot be resolved is passed on as
        // given.
        DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
        std::wstring full(size, L'\0');
        DWORD written = size > 0 ? GetFullPathNameW(wide.c_str(), size, full.data(), nullptr) : 0;
        full.resize(written);
        absolute.push_back(written > 0 && written < size ? Narrow(full) : path);
    }
    return absolute;
}

bool forwardToRunningWindow(const std::vector<std::string>& paths) {
    HWND running = FindWindowW(kWindowClass, nullptr);
    if (running == nullptr) return false;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW senderClass{};
    senderClass.cbSize = sizeof senderClass;
    senderClass.lpfnWndProc = DefWindowProcW;
    senderClass.hInstance = instance;
    senderClass.lpszClassName = kSenderClass;
    RegisterClassExW(&senderClass);
    HWND sender = CreateWindowExW(0, kSenderClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    std::string packed;
    for (const std::string& path : absolutePaths(paths)) packed += path + '\0';
    COPYDATASTRUCT data{kHandOver, DWORD(packed.size()), packed.data()};
    // The running window may come to the front: the user started this one.
    DWORD owner = 0;
    GetWindowThreadProcessId(running, &owner);
    // Comes before the send, because the running window handles the message while this thread
    // waits.
    AllowSetForegroundWindow(owner);
    DWORD_PTR answer = 0;
    const bool taken = SendMessageTimeoutW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                                           reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kHandOverTimeoutMs,
                                           &answer) != 0 &&
                       answer == TRUE;
    // Not before the answer: the receiver finds the sending process through this window.
    if (sender != nullptr) DestroyWindow(sender);
    return taken;
}

std::optional<std::vector<std::string>> handedOverFiles(WPARAM wparam, LPARAM lparam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (data == nullptr || data->dwData != kHandOver) return std::nullopt;
    if (!sentByThisProgram(reinterpret_cast<HWND>(wparam))) return std::nullopt;
    std::vector<std::string> paths;
    const auto* bytes = static_cast<const char*>(data->lpData);
    std::string current;
    // A block of "a", zero, zero, "b", zero gives two paths: empty ones are skipped, and bytes
    // after the last zero are dropped.
    for (DWORD i = 0; bytes != nullptr && i < data->cbData; ++i) {
        if (bytes[i] != '\0') {
            current += bytes[i];
        } else if (!current.empty()) {
            paths.push_back(std::move(current));
            current.clear();
        }
    }
    return paths;
}

}  // namespace tarnwick::shell::win32
