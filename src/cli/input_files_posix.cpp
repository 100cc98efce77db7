// Mapping large sample files. Another program may cut a mapped file short
// while it is read; the first read past the file's new end then raises
// SIGBUS. This process is the command line's own, so its handler may end it:
// a fault inside a mapped sample writes the line a failed read gives and
// exits with status 1, as any unreadable file does. The handler calls only
// write, _exit and sigaction, which are safe in a signal handler, and reads
// only lock-free atomics. A SIGBUS anywhere else meets the handling that was
// in place before.
#include "cli/input_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

#include "app/read_file.h"

namespace tarnwick::cli {
namespace {

struct Guarded {
    std::atomic<uintptr_t> begin{0};
    std::atomic<size_t> size{0};  // 0 while the slot is being filled or emptied
    std::atomic<const char*> message{nullptr};
    std::atomic<size_t> length{0};
};
static_assert(std::atomic<uintptr_t>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free);

constexpr int kSlots = 64;
Guarded guarded[kSlots];
struct sigaction previous {};
std::once_flag installed;

void onBusError(int, siginfo_t* info, void*) {
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (const Guarded& slot : guarded) {
        const uintptr_t begin = slot.begin.load();
        const size_t size = slot.size.load();
        if (begin == 0 || at < begin || at - begin >= size) continue;
        const ssize_t written = ::write(STDERR_FILENO, slot.message.load(), slot.length.load());
        (void)written;  // nothing is left to tell if even that fails
        ::_exit(1);
    }
    // Returning runs the faulting read again, which then meets the previous
    // handling.
    ::sigaction(SIGBUS, &previous, nullptr);
}

void install() {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previous);
}

// A slot for the mapping, or -1 when every one is taken.
int guard(const char* begin, size_t size, const std::string& message) {
    std::call_once(installed, install);
    for (int i = 0; i < kSlots; ++i) {
        uintptr_t expected = 0;
        if (guarded[i].begin.compare_exchange_strong(expected, reinterpret_cast<uintptr_t>(begin))) {
            guarded[i].message.store(message.data());
            guarded[i].length.store(message.size());
            guarded[i].size.store(size);  // a fault matches the slot from here on
            return i;
        }
    }
    return -1;
}

void unguard(int slot) {
    guarded[slot].size.store(0);
    guarded[slot].begin.store(0);
}

}  // namespace

struct InputBytes::Mapping {
    const char* begin = nullptr;
    size_t size = 0;
    int slot = -1;
    std::string message;  // the handler's line; lives as long as the slot

    ~Mapping() {
        if (slot >= 0) unguard(slot);
        ::munmap(const_cast<char*>(begin), size);
    }
};

InputBytes::InputBytes() = default;
InputBytes::InputBytes(std::string read) : read_(std::move(read)) {}
InputBytes::InputBytes(InputBytes&& other) noexcept = default;
InputBytes& InputBytes::operator=(InputBytes&& other) noexcept = default;
InputBytes::~InputBytes() = default;

std::string_view InputBytes::view() const {
    return mapping_ ? std::string_view(mapping_->begin, mapping_->size) : std::string_view(read_);
}

std::string InputBytes::take() {
    std::string out = mapping_ ? std::string(view()) : std::move(read_);
    mapping_.reset();
    read_.clear();
    return out;
}

namespace {

// The mapped file, or nullptr where it is better read (small, not a regular
// file, not mappable, every guard taken); the read then says what is wrong.
std::unique_ptr<InputBytes::Mapping> mapLarge(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* at = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) >= kMapFilesFrom) {
        at = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    ::close(fd);
    if (at == MAP_FAILED) return nullptr;
    auto mapping = std::make_unique<InputBytes::Mapping>();
    mapping->begin = static_cast<const char*>(at);
    mapping->size = size_t(st.st_size);
    mapping->message = "read " + path + ": the file changed while it was read\n";
    mapping->slot = guard(mapping->begin, mapping->size, mapping->message);
    if (mapping->slot < 0) return nullptr;  // unmapped again; an unguarded mapping could end the program
    return mapping;
}

}  // namespace

Result<InputBytes> ReadInput(const std::string& file) {
    Result<std::string> read = std::string();
    if (file == "-") {
        read = app::ReadStandardInput();
    } else if (std::unique_ptr<InputBytes::Mapping> mapping = mapLarge(file)) {
        InputBytes bytes;
        bytes.mapping_ = std::move(mapping);
        return bytes;
    } else {
        read = app::ReadWholeFile(file);
    }
    if (!read) return read.error();
    return InputBytes(std::move(read.value()));
}

}  // namespace tarnwick::cli
