// Reading with the POSIX calls, to the end of the file.
#include "app/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/posix_io.h"

namespace tarnwick::app {
namespace {

// Reads until the end. A regular file's size is only a hint (it may grow or
// shrink while it is read), so the loop always runs to a read of 0; the room
// reserved beyond the hint takes that last read without growing the string,
// which would copy the whole file once more.
Result<std::string> readToEnd(int fd, const std::string& name, size_t sizeHint) {
    constexpr size_t kChunk = 1 << 16;
    std::string data;
    data.reserve(sizeHint + kChunk);
    for (;;) {
        if (data.capacity() - data.size() < kChunk) data.reserve(data.capacity() * 2 + kChunk);
        size_t old = data.size();
        data.resize(data.capacity());
        ssize_t n = ::read(fd, data.data() + old, data.size() - old);
        data.resize(old + (n > 0 ? size_t(n) : 0));
        if (n == 0) return data;
        if (n < 0 && errno != EINTR) return ioError("read", name, errno);
    }
}

}  // namespace

Result<std::string> ReadWholeFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return ioError("open", path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return ioError("read", path, errno);
    if (S_ISDIR(st.st_mode)) return ioError("read", path, EISDIR);
    bool regular = S_ISREG(st.st_mode);
    return readToEnd(fd.get(), path, regular ? size_t(st.st_size) : 0);
}

Result<std::string> ReadStandardInput() { return readToEnd(STDIN_FILENO, "standard input", 0); }

}  // namespace tarnwick::app
