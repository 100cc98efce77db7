// Hands work from bridge tasks to the thread that runs the window, and keeps
// count of what is still queued so that closing can wait for all of it
// instead of leaving callbacks to run against a window that is gone.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace tarnwick::shell::gtk {

class UiQueue {
public:
    UiQueue() = default;
    UiQueue(const UiQueue&) = delete;
    UiQueue& operator=(const UiQueue&) = delete;

    // Any thread: runs work on the window's thread at its next idle moment.
    // Never throws (running out of memory ends the program).
    void post(std::function<void()> work) noexcept;
    // Window thread only: runs the main loop until everything posted so far
    // has run.
    void drain();

private:
    // Shared with every posted item, which may outlive the queue.
    std::shared_ptr<std::atomic<int>> outstanding_ = std::make_shared<std::atomic<int>>(0);
};

// Records the calling thread as the one that runs the window.
void markUiThread();
// True on the thread recorded by markUiThread.
bool onUiThread();

}  // namespace tarnwick::shell::gtk
