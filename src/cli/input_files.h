// The samples tarnwick-cli reads. Where the system can (POSIX), a large
// regular file is mapped with its pages loaded up front rather than copied
// into fresh memory page by page, which for 100 MB costs about as much again
// as reading and folding them; everything else is read whole. Only this
// program maps files: it owns its process, and with it the handling of the
// fault that a file cut short by another program causes (input_files_posix.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tarnwick::cli {

class InputBytes {
public:
    InputBytes();
    explicit InputBytes(std::string read);
    InputBytes(InputBytes&& other) noexcept;
    InputBytes& operator=(InputBytes&& other) noexcept;
    ~InputBytes();

    std::string_view view() const;
    bool mapped() const { return mapping_ != nullptr; }
    // The bytes as a string of their own: moved out when they were read,
    // copied when they were mapped. Empty afterwards.
    std::string take();

    struct Mapping;  // the platform's own, where files are mapped

private:
    friend Result<InputBytes> ReadInput(const std::string& file);
    std::string read_;
    std::unique_ptr<Mapping> mapping_;
};

// Files of at least this size are mapped where files are mapped; below it a
// read is cheaper.
inline constexpr size_t kMapFilesFrom = size_t(1) << 20;

// The file's bytes, or standard input's for "-". Errors are the reader's:
// "open a.json: no such file or directory". Fails with: io.
Result<InputBytes> ReadInput(const std::string& file);

}  // namespace tarnwick::cli
