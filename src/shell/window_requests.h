// Requests that the bridge's tasks make of the window's thread: a file dialog
// to show, a clipboard to read. A task asks and waits; the window's thread
// starts the work and settles the request when it is done. Closing the window
// settles every request still open with the closed answer, and every later
// request at once, so that no task is left waiting for a window that is gone.
//
// Whatever the window's thread keeps for a request (the dialog it shows, the
// read it started) is handed back through the request's undo step, which runs
// on the window's thread exactly once, whichever way the request settles.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "shell/ui_thread.h"

namespace tarnwick::shell {

template <typename Answer>
class WindowRequests : public std::enable_shared_from_this<WindowRequests<Answer>> {
public:
    using Id = uint64_t;

    // whenClosed makes the answer of a request that closing settles.
    WindowRequests(PostToUi post, std::function<Answer()> whenClosed)
        : post_(std::move(post)), whenClosed_(std::move(whenClosed)) {}
    WindowRequests(const WindowRequests&) = delete;
    WindowRequests& operator=(const WindowRequests&) = delete;
    // Owners close first; this only keeps a forgotten task from waiting on.
    ~WindowRequests() { close(); }

    // A task's thread, never the window's (which would wait for itself): runs
    // start(id) on the window's thread, unless closing settled the request
    // first, and waits for the request's answer.
    Answer ask(std::function<void(Id)> start) {
        auto request = std::make_shared<Request>();
        std::future<Answer> answered = request->answer.get_future();
        Id id = 0;
        {
            std::lock_guard lock(mutex_);
            if (closed_) return whenClosed_();
            id = ++lastId_;
            open_.emplace(id, request);
        }
        post_([self = this->shared_from_this(), id, start = std::move(start)] {
            if (self->isOpen(id)) start(id);
        });
        return answered.get();
    }

    // Window thread: what gives back the window's side of request id (hides
    // its dialog, cancels its read) when it settles. When the request has
    // settled already, undo runs at once and the answer is false.
    bool onSettle(Id id, std::function<void()> undo) {
        std::shared_ptr<Request> request = find(id);
        if (!request) {
            undo();
            return false;
        }
        request->undo = std::move(undo);
        return true;
    }

    // Window thread: gives request id its answer, then runs the after-settle
    // hook. False, dropping the answer, when the request had an answer
    // already (closing settled it, or an earlier settle).
    bool settle(Id id, Answer answer) {
        std::shared_ptr<Request> request;
        {
            std::lock_guard lock(mutex_);
            auto it = open_.find(id);
            if (it == open_.end()) return false;
            request = std::move(it->second);
            open_.erase(it);
        }
        give(*request, std::move(answer));
        if (afterSettle_) afterSettle_();
        return true;
    }

    // Window thread: runs after every request that settle() answered (not
    // those closing answers), for the window to take over again, such as
    // giving the keyboard focus back to the page after a dialog.
    void setAfterSettle(std::function<void()> hook) { afterSettle_ = std::move(hook); }

    // Window thread: settles every open request with the closed answer, and
    // makes every later request answer it at once.
    void close() {
        std::map<Id, std::shared_ptr<Request>> open;
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            open.swap(open_);
        }
        for (auto& [id, request] : open) give(*request, whenClosed_());
    }

    // The requests not yet settled, oldest first.
    std::vector<Id> open() const {
        std::lock_guard lock(mutex_);
        std::vector<Id> ids;
        for (const auto& entry : open_) ids.push_back(entry.first);
        return ids;
    }

private:
    struct Request {
        std::promise<Answer> answer;
        std::function<void()> undo;  // window thread only
    };

    std::shared_ptr<Request> find(Id id) const {
        std::lock_guard lock(mutex_);
        auto it = open_.find(id);
        return it != open_.end() ? it->second : nullptr;
    }
    bool isOpen(Id id) const { return find(id) != nullptr; }

    static void give(Request& request, Answer answer) {
        if (std::function<void()> undo = std::exchange(request.undo, nullptr)) undo();
        request.answer.set_value(std::move(answer));
    }

    const PostToUi post_;
    const std::function<Answer()> whenClosed_;
    mutable std::mutex mutex_;
    bool closed_ = false;
    Id lastId_ = 0;
    std::map<Id, std::shared_ptr<Request>> open_;
    std::function<void()> afterSettle_;  // window thread only
};

}  // namespace tarnwick::shell
