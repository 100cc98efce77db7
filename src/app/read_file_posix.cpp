// Reading with the POSIX calls: large regular files are mapped, the rest is
// read to its end.
#include "app/read_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "app/mapping_guard.h"
#include "app/posix_io.h"

namespace tarnwick::app {
namespace {

// Reads until the end. A regular file's size is only a hint (it may grow or
// shrink while it is read), so the loop always runs to a read of 0.
Result<std::string> readToEnd(int fd, const std::string& name, size_t sizeHint) {
    std::string data;
    data.reserve(sizeHint + 1);
    constexpr size_t kChunk = 1 << 16;
    for (;;) {
        // Gives every read at least 64 KiB of room. Doubling keeps reallocations few: a full
        // capacity of 100000 grows to at least 265536.
        if (data.capacity() - data.size() < kChunk) data.reserve(data.capacity() * 2 + kChunk);
        size_t old = data.size();
        // read() writes straight into the string, so its size is stretched over the spare capacity
        // and then cut back to what arrived: 100 bytes held and 40 read leave 140. After 0 or -1
        // it is back at old.
        data.resize(data.capacity());
        ssize_t n = ::read(fd, data.data() + old, data.size() - old);
        data.resize(old + (n > 0 ? size_t(n) : 0));
        if (n == 0) return data;
        // An interrupted read (EINTR) goes round again; data has its old size, so nothing is lost
        // or doubled.
        if (n < 0 && errno != EINTR) return ioError("read", name, errno);
    }
}

// Nanoseconds since the epoch in one integer, so that two times compare with a single !=: 2 s and
// 5 ns give 2000000005.
int64_t modifiedAt(const struct stat& st) { return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec; }

}  // namespace

void FileBytes::unmap() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // The guard is released while the range is still mapped; after munmap the system may hand the
    // same addresses to something else.
    releaseMapping(guard_);
    guard_ = -1;
    if (mapped_ != nullptr) ::munmap(const_cast<char*>(mapped_), mappedSize_);
    mapped_ = nullptr;
    mappedSize_ = 0;
}

Result<std::monostate> FileBytes::intact() const {
    if (mappingWasCut(guard_)) return Error("read " + path_ + ": the file changed while it was read");
    return std::monostate{};
}

Result<std::monostate> FileBytes::unchangedOnDisk() const {
    // Bytes that were read have no mapping and pass at once. For mapped ones fstat asks the open
    // file itself, so another file put at the same path does not count as a change.
    if (mapped_ == nullptr || fd_ < 0) return std::monostate{};
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return ioError("read", path_, errno);
    if (size_t(st.st_size) != mappedSize_ || modifiedAt(st) != modifiedAt_) {
        return Error("read " + path_ + ": the file changed after it was loaded");
    }
    return std::monostate{};
}

Result<FileBytes> ReadWholeFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return ioError("open", path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return ioError("read", path, errno);
    // A folder can be opened read-only, so it is refused here by its mode, with the cause a read
    // would give.
    if (S_ISDIR(st.st_mode)) return ioError("read", path, EISDIR);
    bool regular = S_ISREG(st.st_mode);
    // 1048576 bytes are mapped, 1048575 are read. The threshold also keeps a size of 0, which mmap
    // refuses, away from it.
    if (regular && size_t(st.st_size) >= kMapFilesFrom) {
        void* at = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
        if (at != MAP_FAILED) {
            FileBytes bytes;
            bytes.mapped_ = static_cast<const char*>(at);
            bytes.mappedSize_ = size_t(st.st_size);
            bytes.guard_ = guardMapping(bytes.mapped_, bytes.mappedSize_);
            bytes.path_ = path;
            // fd closes its own descriptor on return, so the FileBytes takes a duplicate. The
            // mapping would live on without one, but unchangedOnDisk() needs it.
            bytes.fd_ = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0);
            bytes.modifiedAt_ = modifiedAt(st);
            return bytes;
        }
        // A file system that cannot map still reads.
    }
    Result<std::string> read = readToEnd(fd.get(), path, regular ? size_t(st.st_size) : 0);
    if (!read.ok()) return read.error();
    return FileBytes(std::move(read.value()));
}

Result<FileBytes> ReadStandardInput() {
    Result<std::string> read = readToEnd(STDIN_FILENO, "standard input", 0);
    if (!read.ok()) return read.error();
    return FileBytes(std::move(read.value()));
}

}  // namespace tarnwick::app
