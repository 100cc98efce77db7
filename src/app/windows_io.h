// What reading and writing the user's files share on Windows: the wording of
// their errors, the same as on other platforms, and a handle that closes
// itself.
#pragma once

#include <windows.h>

#include <string_view>

#include "common/result.h"

namespace tarnwick::app {

// "<verb> <path>: <cause>": the causes other platforms also have read the
// same ("open C:\a.json: no such file or directory"); anything else is the
// system's own text in lower case.
Error ioError(std::string_view verb, std::string_view path, DWORD code);  // of the io kind

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    // Closes now so that a failing close is seen; answers the error or 0.
    DWORD close();

private:
    HANDLE h_;
};

}  // namespace tarnwick::app
