// Hands work from bridge tasks to the thread that runs the window, and keeps
// count of what is still queued so that closing can wait for all of it
// instead of leaving callbacks to run against a window that is gone.
#pragma once

#include <atomic>
#include <functional>

namespace tarnwick::shell::gtk {

class UiQueue {
public:
    UiQueue() = default;
    UiQueue(const UiQueue&) = delete;
    UiQueue& operator=(const UiQueue&) = delete;

    // Any thread: runs work on the window's thread at its next idle moment.
    void post(std::function<void()> work);
    // Window thread only: runs the main loop until everything posted so far
    // has run.
    void drain();

private:
    std::atomic<int> outstanding_{0};
};

// Records the calling thread as the one that runs the window.
void markUiThread();
// True on the thread recorded by markUiThread.
bool onUiThread();

}  // namespace tarnwick::shell::gtk
