// What reading and writing the user's files share: the wording of their
// errors and a descriptor that closes itself.
#pragma once

#include <string_view>

#include "common/result.h"

namespace tarnwick::app {

// "<verb> <path>: <cause>", the cause in lower case like the program's other
// messages: "open /a/b.json: no such file or directory".
Error ioError(std::string_view verb, std::string_view path, int err);  // of the io kind

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int get() const { return fd_; }
    // Closes now so that a failing close (which can report a lost write) is
    // seen; answers errno or 0.
    int close();

private:
    int fd_;
};

}  // namespace tarnwick::app
