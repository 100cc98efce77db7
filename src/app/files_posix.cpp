// Replacing files with the POSIX calls.
#include "app/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/posix_io.h"

namespace tarnwick::app {
namespace {

// A temporary file that disappears unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!kept_) ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(size_t(n));
    }
    return 0;
}

std::string parentFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Where the bytes must go: the file itself, or what a symbolic link names, so
// that replacing the file does not replace the link.
Result<std::string> resolveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return ioError("write", path, errno);
    std::string resolved(real);
    std::free(real);
    return resolved;
}

}  // namespace

Result<void> replaceFileContent(const std::string& requested, std::string_view content) {
    Result<std::string> target = resolveTarget(requested);
    if (!target.ok()) return target.error();
    const std::string& path = target.value();

    struct stat existing;
    bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return ioError("write", requested, errno);
    if (exists && S_ISDIR(existing.st_mode)) return ioError("write", requested, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        return Error::io("write " + requested + ": not a regular file");
    }

    // Same folder, so the final rename never crosses file systems.
    std::string pattern = parentFolder(path) + "/.tarnwick-save-XXXXXX";
    int rawFd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (rawFd < 0) return ioError("write", requested, errno);
    FileDescriptor fd(rawFd);
    TemporaryFile temporary(pattern);

    if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
        // Only a privileged user can hand the file back to its owner; anyone
        // else gets the file as their own, as with any newly written file.
        (void)::fchown(fd.get(), existing.st_uid, existing.st_gid);
    }
    mode_t mode = exists ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(fd.get(), mode) != 0) return ioError("write", requested, errno);
    if (int err = writeAll(fd.get(), content)) return ioError("write", requested, err);
    if (::fsync(fd.get()) != 0) return ioError("write", requested, errno);
    if (int err = fd.close()) return ioError("write", requested, err);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
        return ioError("write", requested, errno);
    }
    temporary.keep();

    // Makes the rename itself durable; the content is already safe either way.
    FileDescriptor folder(::open(parentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) (void)::fsync(folder.get());
    return {};
}

Result<void> ordinaryFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return ioError("open", path, errno);
    if (S_ISDIR(st.st_mode)) return ioError("open", path, EISDIR);
    if (!S_ISREG(st.st_mode)) return Error::io("open " + path + ": not an ordinary file");
    return {};
}

}  // namespace tarnwick::app
