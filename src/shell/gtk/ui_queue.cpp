#include "shell/gtk/ui_queue.h"

#include <glib.h>

#include <thread>

namespace tarnwick::shell::gtk {
namespace {

std::atomic<std::thread::id> uiThread;

struct Posted {
    std::function<void()> work;
    std::shared_ptr<std::atomic<int>> outstanding;
};

gboolean runPosted(gpointer data) {
    auto* posted = static_cast<Posted*>(data);
    posted->work();
    posted->outstanding->fetch_sub(1);
    return G_SOURCE_REMOVE;
}

void freePosted(gpointer data) { delete static_cast<Posted*>(data); }

}  // namespace

void UiQueue::post(std::function<void()> work) noexcept {
    outstanding_->fetch_add(1);
    // Always through a source: g_main_context_invoke would run the work on the
    // calling thread whenever the main loop happens to be between iterations.
    g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new Posted{std::move(work), outstanding_}, freePosted);
}

void UiQueue::drain() {
    while (outstanding_->load() > 0) g_main_context_iteration(nullptr, TRUE);
}

void markUiThread() { uiThread.store(std::this_thread::get_id()); }

bool onUiThread() { return uiThread.load() == std::this_thread::get_id(); }

}  // namespace tarnwick::shell::gtk
