// On Windows the samples are read whole, never mapped.
#include "cli/input_files.h"

#include <utility>

#include "app/read_file.h"

namespace tarnwick::cli {

// Empty, but it must be complete before the members below, since destroying the unique_ptr needs
// the full type. No code here sets mapping_, so mapped() is always false and read_ holds all the
// bytes.
struct InputBytes::Mapping {};

InputBytes::InputBytes() = default;
InputBytes::InputBytes(std::string read) : read_(std::move(read)) {}
InputBytes::InputBytes(InputBytes&& other) noexcept = default;
InputBytes& InputBytes::operator=(InputBytes&& other) noexcept = default;
InputBytes::~InputBytes() = default;

// The view points into read_, so it must not be used after take() or once this object is gone.
std::string_view InputBytes::view() const { return read_; }

std::string InputBytes::take() { return std::move(read_); }

Result<InputBytes> ReadInput(const std::string& file) {
    Result<std::string> read = file == "-" ? app::ReadStandardInput() : app::ReadWholeFile(file);
    if (!read) return read.error();
    return InputBytes(std::move(read.value()));
}

}  // namespace tarnwick::cli
