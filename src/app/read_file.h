// Reading a whole file, or standard input, into memory, for the window's Load
// File, the settings and tarnwick-cli alike, with one wording of errors:
// "<verb> <path>: <cause>", for example "open /a/b.json: no such file or
// directory". The bytes are a copy of their own: whatever another program does
// to the file afterwards, they stay as they were read. Each platform's half is
// in read_file_<os>.cpp.
#pragma once

#include <string>

#include "common/result.h"

namespace tarnwick::app {

// The whole file at path, unchanged. A folder, or a path that cannot be
// opened or read, is an error naming the path and the cause.
// Fails with: io.
Result<std::string> ReadWholeFile(const std::string& path);

// Everything on standard input until its end; errors name "standard input".
// Fails with: io.
Result<std::string> ReadStandardInput();

}  // namespace tarnwick::app
