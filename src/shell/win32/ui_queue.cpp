/*
 * Runs work posted from any thread on the window's thread: post() queues it and sends a private
 * message, whose handler empties the queue. A counter covers work both waiting and running, and
 * drain() pumps messages until it reaches zero, which the destructor does before the message
 * window goes.
 */
#include "shell/win32/ui_queue.h"

#include <thread>

namespace tarnwick::shell::win32 {
namespace {

constexpr UINT kRunQueued = WM_APP + 1;
constexpr wchar_t kClassName[] = L"TarnwickUiQueue";

std::atomic<std::thread::id> uiThread;

}  // namespace

UiQueue::UiQueue() {
    uiThread.store(std::this_thread::get_id());
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = receive;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);  // fails harmlessly when already registered
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, this);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

UiQueue::~UiQueue() {
    drain();
    DestroyWindow(window_);
}

void UiQueue::post(std::function<void()> work) {
    // Counted before it is queued and uncounted only after it has run, so drain() cannot see zero
    // while work is waiting or half done.
    outstanding_.fetch_add(1);
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(work));
    }
    PostMessageW(window_, kRunQueued, 0, 0);
}

void UiQueue::runQueued() {
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (queued_.empty()) return;
            work = std::move(queued_.front());
            queued_.pop_front();
        }
        // Called outside the lock, so work may itself call post(). One message can run several
        // items; the messages left over find the queue empty.
        work();
        outstanding_.fetch_sub(1);
    }
}

void UiQueue::drain() {
    while (outstanding_.load() > 0) {
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            runQueued();  // WM_QUIT: no more messages, but the work still runs
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT CALLBACK UiQueue::receive(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRunQueued) {
        auto* self = reinterpret_cast<UiQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr) self->runQueued();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool onUiThread() { return uiThread.load() == std::this_thread::get_id(); }

}  // namespace tarnwick::shell::win32
