#include "assets/operations/TaskScheduler.h"

#include <utility>

namespace assets {

void MainLoopQueue::Post(std::function<void()> work) { queue_.push_back(std::move(work)); }

size_t MainLoopQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    batch.swap(queue_);
    for (size_t i = 0; i < batch.size(); ++i) {
        try {
            batch[i]();
        } catch (...) {
            // Keep the work queued after the failing item, then let the caller see the error.
            queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin() + long(i) + 1),
                          std::make_move_iterator(batch.end()));
            throw;
        }
    }
    return batch.size();
}

namespace {
ITaskScheduler*& Installed() {
    static ITaskScheduler* scheduler = nullptr;
    return scheduler;
}
}  // namespace

ITaskScheduler& TaskScheduler::Current() {
    ITaskScheduler* s = Installed();
    return s ? *s : Default();
}

void TaskScheduler::SetCurrent(ITaskScheduler* scheduler) { Installed() = scheduler; }

MainLoopQueue& TaskScheduler::Default() {
    static MainLoopQueue queue;
    return queue;
}

}  // namespace assets
