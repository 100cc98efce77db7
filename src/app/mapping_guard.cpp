#include "app/mapping_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace tarnwick::app {
namespace {

struct Slot {
    std::atomic<uintptr_t> begin{0};
    std::atomic<size_t> size{0};
    std::atomic<bool> cut{false};
};

constexpr int kSlots = 64;
Slot slots[kSlots];
uintptr_t pageSize = 4096;
struct sigaction previous {};
std::once_flag installed;

void onBusError(int, siginfo_t* info, void*) {
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        uintptr_t begin = slot.begin.load();
        size_t size = slot.size.load();
        if (begin == 0 || at < begin || at >= begin + size) continue;
        uintptr_t page = at & ~(pageSize - 1);
        uintptr_t end = (begin + size + pageSize - 1) & ~(pageSize - 1);
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            slot.cut.store(true);
            return;  // the read that faulted runs again, on the zeros
        }
    }
    // Not a guarded mapping: with the previous handling back in place, the
    // read faults again and meets it.
    ::sigaction(SIGBUS, &previous, nullptr);
}

void install() {
    pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previous);
}

}  // namespace

int guardMapping(const char* begin, size_t size) {
    std::call_once(installed, install);
    for (int i = 0; i < kSlots; ++i) {
        uintptr_t expected = 0;
        if (slots[i].begin.compare_exchange_strong(expected, reinterpret_cast<uintptr_t>(begin))) {
            // A fault matches a slot only once its size is set.
            slots[i].cut.store(false);
            slots[i].size.store(size);
            return i;
        }
    }
    return -1;
}

void releaseMapping(int slot) {
    if (slot < 0) return;
    slots[slot].size.store(0);
    slots[slot].begin.store(0);
}

bool mappingWasCut(int slot) { return slot >= 0 && slots[slot].cut.load(); }

}  // namespace tarnwick::app
