// Lets one thread ask work running on another to stop early. The work polls
// the flag at points of its own choosing (reading polls it every few
// megabytes) and then answers Error::cancellation().
#pragma once

#include <atomic>

namespace tarnwick {

class CancelFlag {
public:
    CancelFlag() = default;
    CancelFlag(const CancelFlag&) = delete;
    CancelFlag& operator=(const CancelFlag&) = delete;

    void cancel() noexcept { set_.store(true, std::memory_order_relaxed); }
    bool cancelled() const noexcept { return set_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> set_{false};
};

// True when there is a flag and it has been set.
inline bool isCancelled(const CancelFlag* flag) noexcept { return flag != nullptr && flag->cancelled(); }

}  // namespace tarnwick
