#include "shell/task_set.h"

namespace tarnwick::shell {

void TaskSet::start(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    reapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([task = std::move(task), done] {
        task();
        done->store(true);
    });
    running_.push_back({std::move(thread), std::move(done)});
}

void TaskSet::reapFinished() {
    for (auto it = running_.begin(); it != running_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = running_.erase(it);
        } else {
            ++it;
        }
    }
}

void TaskSet::joinAll() {
    std::list<Running> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(running_);
    }
    for (Running& r : all) r.thread.join();
}

}  // namespace tarnwick::shell
