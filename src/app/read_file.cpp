// What every platform's reader shares: a FileBytes that moves and hands its
// bytes over; mapping, reading and the errors are in read_file_<os>.cpp.
#include "app/read_file.h"

#include <utility>

namespace tarnwick::app {

// Leaves other with no mapping, guard or descriptor (nullptr, 0, -1, -1), so that its destructor
// does not release what now belongs to this object.
FileBytes::FileBytes(FileBytes&& other) noexcept
    : read_(std::move(other.read_)),
      mapped_(std::exchange(other.mapped_, nullptr)),
      mappedSize_(std::exchange(other.mappedSize_, 0)),
      guard_(std::exchange(other.guard_, -1)),
      path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      modifiedAt_(other.modifiedAt_) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        // Must run before the fields are overwritten, since their old values are the only record
        // of what this object holds. The self-check above keeps x = std::move(x) from dropping its
        // own bytes.
        unmap();
        read_ = std::move(other.read_);
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
        guard_ = std::exchange(other.guard_, -1);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        modifiedAt_ = other.modifiedAt_;
    }
    return *this;
}

FileBytes::~FileBytes() { unmap(); }

Result<std::string> FileBytes::take() {
    // The copy comes before intact(), so that a file cut during the copy is noticed. Both need the
    // mapping or its guard, so unmap() has to wait until after them.
    std::string out = mapped_ ? std::string(view()) : std::move(read_);
    Result<std::monostate> unchanged = intact();
    unmap();
    read_.clear();
    if (!unchanged.ok()) return unchanged.error();
    return out;
}

}  // namespace tarnwick::app
