/*
 * Words errno values as errors and closes descriptors at most once.
 */
#include "app/posix_io.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace tarnwick::app {

Error ioError(std::string_view verb, std::string_view path, int err) {
    std::string cause = std::generic_category().message(err);
    if (!cause.empty() && cause[0] >= 'A' && cause[0] <= 'Z') cause[0] = char(cause[0] - 'A' + 'a');
    return Error::io(std::string(verb) + " " + std::string(path) + ": " + cause);
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::close() {
    int rc = ::close(fd_);
    // Cleared even when the close fails, so the destructor does not close a number that may since
    // belong to another file.
    fd_ = -1;
    return rc == 0 ? 0 : errno;
}

}  // namespace tarnwick::app
