// Runs each bridge call on a thread of its own, so that a slow call (a large
// sample, a dialog the user leaves open) never holds up another one.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace tarnwick::shell {

class TaskSet {
public:
    TaskSet() = default;
    TaskSet(const TaskSet&) = delete;
    TaskSet& operator=(const TaskSet&) = delete;
    ~TaskSet() { joinAll(); }

    void start(std::function<void()> task);
    // Waits for every task started so far.
    void joinAll();

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void reapFinished();  // joins finished threads so they do not pile up

    std::mutex mutex_;
    std::list<Running> running_;
};

}  // namespace tarnwick::shell
