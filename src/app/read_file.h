// Reading a whole file, or standard input, for the window's Load File and for
// tarnwick-cli alike, with one wording of errors: "<verb> <path>: <cause>",
// for example "open /a/b.json: no such file or directory".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/result.h"

namespace tarnwick::app {

// The bytes of a file read whole, unchanged. Where the system can (POSIX), a
// large regular file is mapped into memory with its pages loaded up front,
// which costs far less than copying it into fresh memory page by page;
// anything else is read. Each platform's half is in read_file_<os>.cpp.
class FileBytes {
public:
    FileBytes() = default;
    explicit FileBytes(std::string read) : read_(std::move(read)) {}
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    std::string_view view() const { return mapped_ ? std::string_view(mapped_, mappedSize_) : read_; }
    bool mapped() const { return mapped_ != nullptr; }

    // Another program may shorten a mapped file while it is being read; the
    // part that is gone then reads as zeros. After using view(), ask here
    // whether the bytes seen were the file's: an error says it changed.
    Result<std::monostate> intact() const;
    // For bytes kept a while after reading (a sample held for later
    // requests): an error when a mapped file was shortened or written to
    // since it was mapped, which the mapping would partly show without a
    // fault. Bytes that were read never change, and always pass.
    Result<std::monostate> unchangedOnDisk() const;

    // The bytes as a string of their own: moved out when they were read,
    // copied when they were mapped (an error when the file changed meanwhile).
    // The FileBytes is empty afterwards.
    Result<std::string> take();

private:
    friend Result<FileBytes> ReadWholeFile(const std::string& path);
    void unmap();

    std::string read_;
    const char* mapped_ = nullptr;
    size_t mappedSize_ = 0;
    int guard_ = -1;
    std::string path_;  // mapped files: for the error when one changes
    int fd_ = -1;       // mapped files: kept open to notice later changes
    int64_t modifiedAt_ = 0;  // mapped files: modification time when mapped, ns
};

// Files of at least this size are mapped where files are mapped; below it a
// read is cheaper.
inline constexpr size_t kMapFilesFrom = size_t(1) << 20;

// The whole file at path. A folder, or a path that cannot be opened or read,
// is an error naming the path and the cause.
Result<FileBytes> ReadWholeFile(const std::string& path);

// Everything on standard input until its end; errors name "standard input".
Result<FileBytes> ReadStandardInput();

}  // namespace tarnwick::app
