// Replacing files with the wide Windows calls, so that any name
// the user can pick, in any script, reaches the file system unchanged.
#include <windows.h>

#include <atomic>

#include "app/files.h"
#include "app/windows_io.h"
#include "common/wide_text.h"

namespace tarnwick::app {
namespace {

// A temporary file that disappears unless it took the target's place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!kept_) DeleteFileW(path_.c_str());
    }
    const std::wstring& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::wstring path_;
    bool kept_ = false;
};

std::wstring parentFolder(const std::wstring& path) {
    size_t slash = path.find_last_of(L"/\\");
    if (slash == std::wstring::npos) {
        // "C:name" lives in the drive's current folder.
        return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : L".";
    }
    if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

// A name no other save picks, even from another process at the same moment.
std::wstring temporaryName(const std::wstring& folder) {
    static std::atomic<unsigned> counter{0};
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    wchar_t name[80];
    swprintf(name, sizeof name / sizeof name[0], L".tarnwick-save-%lx-%llx-%x", GetCurrentProcessId(),
             static_cast<unsigned long long>(now.QuadPart), counter.fetch_add(1));
    std::wstring joined = folder;
    if (!joined.empty() && joined.back() != L'\\' && joined.back() != L'/' && joined.back() != L':') joined += L'\\';
    return joined + name;
}

DWORD writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : DWORD(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return GetLastError();
        bytes.remove_prefix(written);
    }
    return 0;
}

}  // namespace

Result<std::monostate> replaceFileContent(const std::string& requested, std::string_view content) {
    std::wstring path = Widen(requested);
    DWORD attributes = GetFileAttributesW(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND) return ioError("write", requested, code);
    }
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Error("write " + requested + ": is a directory");
    // A read-only file stays as it is, as it would for any other program.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return ioError("write", requested, ERROR_ACCESS_DENIED);

    // Same folder, so the final move is a rename on one volume.
    TemporaryFile temporary(temporaryName(parentFolder(path)));
    Handle file(CreateFileW(temporary.path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!file.valid()) {
        DWORD code = GetLastError();
        temporary.keep();  // nothing was made
        return ioError("write", requested, code);
    }
    if (DWORD code = writeAll(file.get(), content)) return ioError("write", requested, code);
    if (!FlushFileBuffers(file.get())) return ioError("write", requested, GetLastError());
    if (DWORD code = file.close()) return ioError("write", requested, code);

    // The old file's attributes (hidden, say) carry over to its replacement;
    // the move itself is a rename within the folder, flushed before it
    // returns, so the file is always either all old or all new.
    if (exists) {
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (attributes & kept) SetFileAttributesW(temporary.path().c_str(), attributes & kept);
    }
    if (!MoveFileExW(temporary.path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return ioError("write", requested, GetLastError());
    }
    temporary.keep();
    return std::monostate{};
}

Result<std::monostate> ordinaryFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ioError("open", path, GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Error("open " + path + ": is a directory");
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return Error("open " + path + ": not an ordinary file");
    return std::monostate{};
}

}  // namespace tarnwick::app
