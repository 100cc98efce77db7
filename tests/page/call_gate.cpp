/*
 * Wrapped operations run through pass(), which notes the arrival, waits if a hold is set, calls
 * the inner operation and then records the outcome. Tests steer it from outside with holds and
 * failures set before the call arrives, and read the counts afterwards. One mutex guards all the
 * shared state, but it is not held while the inner operation runs.
 */
#include "call_gate.h"

#include <optional>

namespace tarnwick::page::testing {

std::vector<shell::Operation> CallGate::wrap(std::vector<shell::Operation> operations) {
    for (shell::Operation& operation : operations) {
        // inner is a copy taken before Call is replaced; a reference would make the wrapper call
        // itself without end. self keeps the gate alive as long as the operation, and requires
        // that a shared_ptr already owns the gate.
        operation.Call = [self = shared_from_this(), inner = operation](std::string_view arguments,
                                                                        const CancelFlag& cancel) {
            return self->pass(inner, arguments, cancel);
        };
    }
    return operations;
}

Result<std::string> CallGate::pass(const shell::Operation& operation, std::string_view arguments,
                                   const CancelFlag& cancel) {
    std::optional<Error> failure;
    {
        std::unique_lock lock(mutex_);
        // Counted before any hold, so a held call shows as started but not yet finished.
        ++started_[operation.Name];
        lastArguments_[operation.Name] = std::string(arguments);
        // Decided on arrival, so that a failure meant for a held call stays
        // with it instead of going to a call that overtakes it.
        if (auto it = failures_.find(operation.Name); it != failures_.end()) {
            failure = std::move(it->second);
            failures_.erase(it);
        }
        if (holdName_ == operation.Name) {
            // Cleared at once, so that a single call takes the hold and later ones of that name
            // pass.
            holdName_.clear();
            int hold = nextHold_;
            // emplace leaves an existing entry alone: if release(1) already stored false for hold
            // 1, the wait below ends immediately.
            waiting_.emplace(hold, true);  // release() may have come first
            released_.wait(lock, [&] { return !waiting_[hold]; });
        }
    }
    // Read after the hold and before the call, so a cancel during the hold counts and one during
    // the call does not.
    const bool cancelledOnArrival = cancel.cancelled();
    Result<std::string> result =
        failure ? Result<std::string>(*failure) : operation.Call(arguments, cancel);
    // The answer and the finished count change under one lock, so whoever sees the new count also
    // finds its answer.
    std::lock_guard lock(mutex_);
    if (cancelledOnArrival) ++cancelled_[operation.Name];
    answers_[operation.Name].push_back(result.ok() ? result.value()
                                                   : std::string(KindName(result.error().kind())) + " error: " +
                                                         result.error().text());
    ++finished_[operation.Name];
    return result;
}

int CallGate::started(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = started_.find(name);
    return it == started_.end() ? 0 : it->second;
}

int CallGate::finished(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = finished_.find(name);
    return it == finished_.end() ? 0 : it->second;
}

int CallGate::cancelled(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = cancelled_.find(name);
    return it == cancelled_.end() ? 0 : it->second;
}

std::vector<std::string> CallGate::answers(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = answers_.find(name);
    return it == answers_.end() ? std::vector<std::string>() : it->second;
}

int CallGate::finishedTotal() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [name, count] : finished_) total += count;
    return total;
}

std::string CallGate::lastArguments(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = lastArguments_.find(name);
    return it == lastArguments_.end() ? std::string() : it->second;
}

// Only one hold can be pending: a second request made before the first call arrives replaces its
// name and takes the next number.
int CallGate::holdNext(const std::string& name) {
    std::lock_guard lock(mutex_);
    holdName_ = name;
    return ++nextHold_;
}

bool CallGate::holding(int hold) const {
    std::lock_guard lock(mutex_);
    if (hold == 0) {
        for (const auto& [number, waiting] : waiting_) {
            if (waiting) return true;
        }
        return false;
    }
    auto it = waiting_.find(hold);
    return it != waiting_.end() && it->second;
}

void CallGate::release(int hold) {
    {
        std::lock_guard lock(mutex_);
        if (hold == 0) {
            holdName_.clear();
            // Covers holds that have not arrived as well, by storing false for every number given
            // out so far.
            for (int number = 1; number <= nextHold_; ++number) waiting_[number] = false;
        } else {
            waiting_[hold] = false;
        }
    }
    // Several calls may wait on the same condition, each for its own number, so all are woken and
    // those not released wait again.
    released_.notify_all();
}

void CallGate::failNext(const std::string& name, Error error) {
    std::lock_guard lock(mutex_);
    // A second error for the same name replaces one that no call has taken yet.
    failures_.insert_or_assign(name, std::move(error));
}

}  // namespace tarnwick::page::testing
