/*
 * Finds the web-view runtime and tells the user when it is missing or a run fails. The loader
 * library is taken from the program's folder, then asked for the runtime's version, with the
 * registry as the fallback. Everything shown to the user goes through one shared set of hooks,
 * which starts out with message boxes and the system browser and can be replaced as a whole.
 */
#include "shell/win32/runtime_check.h"

#include <shellapi.h>

#include "common/wide_text.h"
#include "shell/win32/com_handler.h"

namespace tarnwick::shell::win32 {
namespace {

// The runtime's client id, under which its installer records the version
// ("pv") for all users (machine-wide, 32-bit view) or for the current user.
constexpr wchar_t kClientKey[] =
    L"Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// A missing key, a value of another type and one too long for the buffer all give an empty string.
// The size is passed in bytes, not characters.
std::string registryVersion(HKEY root, const std::wstring& key) {
    wchar_t value[128];
    DWORD size = sizeof value;
    if (RegGetValueW(root, key.c_str(), L"pv", RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return "";
    }
    return Narrow(value);
}

using GetVersionFunction = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);

// Cancel and closing the box both count as no.
bool askWithMessageBox(const RuntimePrompt& prompt) {
    int answer = MessageBoxW(nullptr, Widen(prompt.Text).c_str(), Widen(prompt.Caption).c_str(),
                             MB_OKCANCEL | MB_ICONWARNING | MB_SETFOREGROUND);
    return answer == IDOK;
}

void showWithMessageBox(const std::string& caption, const std::string& text) {
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// ShellExecuteW answers a value above 32 when it started the program.
bool openWithShell(std::string_view address) {
    HINSTANCE started = ShellExecuteW(nullptr, L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(started) > 32;
}

// Returned by reference, so that assigning to the result replaces the installed hooks.
RuntimePromptHooks& hooks() {
    static RuntimePromptHooks installed{askWithMessageBox, openWithShell, showWithMessageBox};
    return installed;
}

}  // namespace

Result<HMODULE> loadWebViewLoader() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return Error::io("the program cannot find its own folder");
        // A path that did not fit is cut and reported with the full buffer size, so only a smaller
        // length proves it complete; otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps the last separator: "C:\App\tool.exe" becomes "C:\App\".
    path.erase(path.find_last_of(L"\\/") + 1);
    path += L"WebView2Loader.dll";
    HMODULE loader = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (loader == nullptr) return Error::io("WebView2Loader.dll is missing from the program's folder");
    return loader;
}

std::string installedRuntimeVersion(HMODULE loader) {
    if (loader != nullptr) {
        auto getVersion = reinterpret_cast<GetVersionFunction>(
            reinterpret_cast<void*>(GetProcAddress(loader, "GetAvailableCoreWebView2BrowserVersionString")));
        CoString version;
        if (getVersion != nullptr && SUCCEEDED(getVersion(nullptr, version.put())) && *version.get() != L'\0') {
            return Narrow(version.get());
        }
    }
    std::string machine = registryVersion(HKEY_LOCAL_MACHINE, std::wstring(L"SOFTWARE\\WOW6432Node\\") + kClientKey);
    if (!machine.empty() && machine != "0.0.0.0") return machine;
    return registryVersion(HKEY_CURRENT_USER, std::wstring(L"Software\\") + kClientKey);
}

// Only showFailure may be left empty; the other two are called without a check.
void setRuntimePromptHooks(RuntimePromptHooks replacement) { hooks() = std::move(replacement); }

Error promptForRuntime(const RuntimeMessages& messages) {
    // The order matters: the browser is tried only after OK, and the contact text appears only
    // when the browser did not start.
    if (hooks().ask(RuntimeDownloadPrompt(messages)) && !hooks().openInBrowser(WindowsRuntimeDownloadPage) &&
        hooks().showFailure) {
        hooks().showFailure(messages.ErrorCaption, messages.ContactAdmin);
    }
    return Error::io(messages.FailedToInstall);
}

Error reportFailure(const RuntimeMessages& messages, Error failure) {
    if (hooks().showFailure) hooks().showFailure(messages.ErrorCaption, failure.text());
    return failure;
}

}  // namespace tarnwick::shell::win32
