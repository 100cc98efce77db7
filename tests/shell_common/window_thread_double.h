// The window's thread as the shared shell tests see it: work posted from any
// thread waits in a queue that the test runs by hand, on its own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "shell/ui_thread.h"

namespace tarnwick::shell::testing {

// How long a test waits for another thread before it fails instead of hanging.
inline constexpr std::chrono::seconds kPatience{10};

class QueuedWindowThread {
public:
    PostToUi poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
            changed_.notify_all();
        };
    }
    // Runs what is queued, and what that queues in turn.
    void runQueued() {
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty()) return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }
    // Waits until some work is queued; false when none came in time.
    bool waitForWork() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return !queue_.empty(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
};

// True once done() holds, checked every millisecond; false after kPatience.
template <typename Done>
bool waitUntil(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace tarnwick::shell::testing
