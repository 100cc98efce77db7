// Hands work from bridge tasks to the thread that runs the window, through a
// message-only window of that thread, and keeps count of what is still
// queued so that closing can wait for all of it.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace tarnwick::shell::win32 {

class UiQueue {
public:
    // On the window's thread, which it records as such.
    UiQueue();
    ~UiQueue();
    UiQueue(const UiQueue&) = delete;
    UiQueue& operator=(const UiQueue&) = delete;

    // Any thread: runs work on the window's thread at its next message.
    void post(std::function<void()> work);
    // Window thread only: pumps messages until everything posted so far has run.
    void drain();

private:
    static LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void runQueued();

    HWND window_ = nullptr;
    std::mutex mutex_;
    std::deque<std::function<void()>> queued_;
    std::atomic<int> outstanding_{0};
};

// True on the thread that made the UiQueue.
bool onUiThread();

}  // namespace tarnwick::shell::win32
