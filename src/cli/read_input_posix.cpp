/*
 * Reads a whole input into one string through POSIX descriptors. readInput takes standard input or
 * opens the path, and closes only the descriptor it opened itself. Either way readAll loops until
 * read returns 0, and a failure comes back as an Error naming the operation and the input.
 */
#include "cli/read_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnwick::cli {

namespace {

Error ioError(const std::string& op, const std::string& path, int err) {
    return Error(op + " " + path + ": " + std::strerror(err));
}

Result<std::string> readAll(int fd, const std::string& name) {
    std::string data;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // For a 100000-byte file the first read can fill the reserved space directly; the spare
        // byte or so left is less than a chunk, so the read that finds the end goes to the stack
        // buffer and data need not grow.
        data.reserve(static_cast<size_t>(st.st_size) + 1);
    }
    char chunk[1 << 16];
    for (;;) {
        // Read straight into spare capacity when there is room for a chunk.
        ssize_t n;
        if (data.capacity() - data.size() >= sizeof chunk) {
            size_t old = data.size();
            data.resize(data.capacity());
            n = ::read(fd, data.data() + old, data.size() - old);
            data.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
        } else {
            n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) data.append(chunk, static_cast<size_t>(n));
        }
        if (n == 0) return data;
        if (n < 0) {
            // A signal cut the call short before any byte arrived, so nothing is lost by repeating
            // it.
            if (errno == EINTR) continue;
            return ioError("read", name, errno);
        }
    }
}

}  // namespace

Result<std::string> readInput(const std::string& path) {
    if (path.empty() || path == "-") return readAll(STDIN_FILENO, "standard input");
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ioError("open", path, errno);
    struct stat st {};
    // Opening a directory read-only succeeds, so it has to be turned away here.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return ioError("read", path, EISDIR);
    }
    Result<std::string> out = readAll(fd, path);
    ::close(fd);
    return out;
}

}  // namespace tarnwick::cli
