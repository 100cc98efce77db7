// Where the settings live on Windows: the user's roaming application-data
// folder, which follows the user from machine to machine in a domain.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cwchar>

#include "app/settings.h"
#include "app/windows_io.h"
#include "common/wide_text.h"

namespace tarnwick::app {
namespace {

// "C:\x" or "\\server\share\x": a path that names the same place wherever
// the program was started.
bool isAbsolute(std::wstring_view path) {
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) return true;
    return path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
}

std::optional<std::wstring> roamingAppData() {
    wchar_t* known = nullptr;
    std::optional<std::wstring> folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known)) &&
        isAbsolute(known)) {
        folder = known;
    }
    CoTaskMemFree(known);
    if (folder) return folder;
    const wchar_t* variable = _wgetenv(L"APPDATA");
    if (variable != nullptr && isAbsolute(variable)) return std::wstring(variable);
    return std::nullopt;
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Where the folders that may need making begin: after "C:\", or after
// "\\server\share\", which cannot be made.
size_t firstMadeComponent(const std::wstring& path) {
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        size_t at = 2;
        for (int skipped = 0; skipped < 2 && at < path.size(); ++skipped) {
            while (at < path.size() && !isSeparator(path[at])) ++at;
            if (at < path.size()) ++at;
        }
        return at;
    }
    if (path.size() >= 3 && path[1] == L':' && isSeparator(path[2])) return 3;
    return 0;
}

}  // namespace

Result<std::string> UserSettingsFolder() {
    std::optional<std::wstring> appData = roamingAppData();
    if (!appData) return Error::io("no folder for the settings: %APPDATA% cannot be found");
    while (appData->size() > 3 && isSeparator(appData->back())) appData->pop_back();
    return Narrow(*appData) + "\\Tarnwick";
}

Result<void> makeFolders(const std::string& folder) {
    const std::wstring path = Widen(folder);
    for (size_t at = firstMadeComponent(path); at <= path.size(); ++at) {
        if (at < path.size() && !isSeparator(path[at])) continue;
        const std::wstring part = path.substr(0, at);
        if (part.empty() || isSeparator(part.back())) continue;
        const DWORD attributes = GetFileAttributesW(part.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                return Error::io("create folder " + folder + ": not a directory");
            }
            continue;
        }
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            return ioError("create folder", folder, GetLastError());
        }
    }
    return {};
}

std::string settingsFilePath(const std::string& folder) { return folder + "\\settings.json"; }

}  // namespace tarnwick::app
