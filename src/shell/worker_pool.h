// A fixed set of threads, started once, that run the bridge's calls in order
// of arrival. Posting a call never starts a thread and never throws, so it is
// safe from inside a GLib signal handler. A slow call (a large sample, a
// dialog the user leaves open) holds up only its own thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnwick::shell {

class WorkerPool {
public:
    // Starts up to `workers` threads (fewer if the system refuses more). wake
    // runs on a worker each time one of its tasks has ended, so that an owner
    // waiting in an event loop looks at busy() again.
    WorkerPool(size_t workers, std::function<void()> wake);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    // Stops the pool and waits for the task still running, if any; an owner
    // that must not wait calls stop() and waits for !busy() its own way first.
    ~WorkerPool();

    size_t size() const { return threads_.size(); }
    // Any thread: queues the task. False when the pool has stopped, has no
    // thread, or memory ran out; the task is then dropped unrun.
    bool post(std::function<void()> task) noexcept;
    // Takes no more tasks and drops the queued ones unrun; tasks already
    // running go on to their end.
    void stop() noexcept;
    // Stops, and lets the tasks still running end on their own: the pool's
    // end no longer waits for them. For an owner whose process ends at once.
    void abandon() noexcept;
    // True while a task runs.
    bool busy() const;

private:
    // Shared with the threads, so none of them depends on the pool object
    // still being there.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::function<void()>> queue;
        size_t running = 0;
        bool stopped = false;
        std::function<void()> wake;
    };
    static void work(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::vector<std::thread> threads_;
};

}  // namespace tarnwick::shell
