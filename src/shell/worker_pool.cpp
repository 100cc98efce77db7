/*
 * Each thread loops in work(), asleep on one condition variable until a task is queued or the pool
 * stops. The queue, the running count and the stopped flag sit in a state block that each thread
 * co-owns, under one mutex; tasks and wake run with the mutex released, so they may call post() or
 * busy(). stop() empties the queue, so a thread returns once its current task has ended, and the
 * destructor then joins it.
 */
#include "shell/worker_pool.h"

#include <system_error>
#include <utility>

namespace tarnwick::shell {

WorkerPool::WorkerPool(size_t workers, std::function<void()> wake) : state_(std::make_shared<State>()) {
    state_->wake = std::move(wake);
    threads_.reserve(workers);
    for (size_t i = 0; i < workers; ++i) {
        try {
            threads_.emplace_back([state = state_] { work(state); });
        } catch (const std::system_error&) {
            break;  // a smaller pool still works; post() refuses when there is none
        }
    }
}

WorkerPool::~WorkerPool() {
    stop();
    for (std::thread& thread : threads_) thread.join();
}

bool WorkerPool::post(std::function<void()> task) noexcept {
    try {
        std::lock_guard lock(state_->mutex);
        if (state_->stopped || threads_.empty()) return false;
        state_->queue.push_back(std::move(task));
    } catch (...) {
        return false;
    }
    state_->changed.notify_one();
    return true;
}

void WorkerPool::stop() noexcept {
    // Declared outside the lock's scope, so that the dropped tasks and what they captured are
    // destroyed after the mutex is released; a captured object whose destructor calls the pool
    // would deadlock otherwise.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopped = true;
        dropped.swap(state_->queue);
    }
    state_->changed.notify_all();
}

void WorkerPool::abandon() noexcept {
    stop();
    for (std::thread& thread : threads_) thread.detach();
    // With the list empty, the destructor has nothing left to join.
    threads_.clear();
}

bool WorkerPool::busy() const {
    std::lock_guard lock(state_->mutex);
    return state_->running > 0;
}

void WorkerPool::work(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] { return state->stopped || !state->queue.empty(); });
        if (state->queue.empty()) return;  // stopped, and nothing left
        std::function<void()> task = std::move(state->queue.front());
        state->queue.pop_front();
        ++state->running;
        lock.unlock();
        task();
        task = nullptr;  // whatever the task held goes before the pool counts it done
        lock.lock();
        --state->running;
        if (state->wake) {
            lock.unlock();
            state->wake();
            lock.lock();
        }
    }
}

}  // namespace tarnwick::shell
