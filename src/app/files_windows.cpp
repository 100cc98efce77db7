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

// The file a path finally names: a symbolic link (or a chain of them) is
// followed, so that saving through a link replaces the file it points to and
// the link keeps pointing there, as it does on other platforms. A path that
// names no file yet, or whose link cannot be followed, is kept as it is.
std::wstring finalPathOf(const std::wstring& path) {
    Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return path;
    std::wstring final(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD length = GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return path;
        if (length < final.size()) {
            final.resize(length);
            return final;
        }
        final.resize(length + 1);
    }
    return path;
}

// A virus scanner or an indexer may hold a file that was just written for a
// moment; a swap refused for that reason is tried again, for about a second
// in all, before the save is reported as failed.
bool mayBeHeldBriefly(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_UNABLE_TO_REMOVE_REPLACED || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

template <typename Swap>
DWORD swapWithRetries(Swap swap) {
    constexpr int kAttempts = 20;
    constexpr DWORD kPauseMs = 50;
    DWORD code = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (swap()) return 0;
        code = GetLastError();
        if (!mayBeHeldBriefly(code)) return code;
        Sleep(kPauseMs);
    }
    // The replaced file could not be removed or the new one not moved in
    // because something still holds one of them: say so in the usual words.
    return code == ERROR_UNABLE_TO_REMOVE_REPLACED || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT
               ? DWORD(ERROR_SHARING_VIOLATION)
               : code;
}

}  // namespace

Result<void> replaceFileContent(const std::string& requested, std::string_view content) {
    std::wstring path = Widen(requested);
    DWORD attributes = GetFileAttributesW(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND) return ioError("write", requested, code);
    }
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Error::io("write " + requested + ": is a directory");
    // A read-only file stays as it is, as it would for any other program.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return ioError("write", requested, ERROR_ACCESS_DENIED);
    if (exists) path = finalPathOf(path);

    // Same folder, so the final swap stays on one volume.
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

    // The new bytes are on the disk before the swap, so the file is always
    // either all old or all new. An existing file is replaced in place: it
    // keeps its identity, creation time, attributes and permissions.
    DWORD failed = 0;
    if (exists) {
        // Carried over explicitly too, for file systems where the swap
        // itself does not keep them.
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (attributes & kept) SetFileAttributesW(temporary.path().c_str(), attributes & kept);
        failed = swapWithRetries([&] {
            // Asked first, so that a file another program holds is never
            // half-swapped: some implementations of the swap leave a stray
            // file behind when it fails part-way.
            Handle replaceable(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            if (!replaceable.valid()) return false;
            replaceable.close();
            return ReplaceFileW(path.c_str(), temporary.path().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                nullptr, nullptr) != 0;
        });
    } else {
        failed = swapWithRetries(
            [&] { return MoveFileExW(temporary.path().c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != 0; });
    }
    if (failed != 0) return ioError("write", requested, failed);
    temporary.keep();
    return {};
}

Result<void> ordinaryFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ioError("open", path, GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Error::io("open " + path + ": is a directory");
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return Error::io("open " + path + ": not an ordinary file");
    return {};
}

}  // namespace tarnwick::app
