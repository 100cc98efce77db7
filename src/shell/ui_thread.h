// How shared shell code reaches the thread that runs the window. Each backend
// gives its own way (a GLib idle source, a message to a hidden window); the
// shared code sees only this.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tarnwick::shell {

// Any thread: runs the work on the window's thread later, never before it
// returns, and never throws. Work posted while the window's event loop still
// runs is run in the order posted.
using PostToUi = std::function<void(std::function<void()> work)>;

// Posting to a backend's queue (anything with post(work)), which the poster
// keeps alive.
template <typename Queue>
PostToUi postingTo(std::shared_ptr<Queue> queue) {
    return [queue = std::move(queue)](std::function<void()> work) { queue->post(std::move(work)); };
}

}  // namespace tarnwick::shell
