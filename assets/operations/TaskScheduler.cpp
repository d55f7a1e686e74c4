/*
 * Chooses where posted continuations run and holds the fallback queue for them. Current returns
 * the installed scheduler if there is one, else a RuntimeScheduler, which decides between the live
 * runtime and the default queue. The installed pointer, that scheduler and the queue are all kept
 * in the current EngineServices, so they belong to it rather than to globals.
 */
#include "assets/operations/TaskScheduler.h"

#include "engine/core/EngineServices.h"

#include <utility>

#include "engine/core/Runtime.h"

namespace assets {

void MainLoopQueue::Post(std::function<void()> work) { queue_.push_back(std::move(work)); }

size_t MainLoopQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    // Swapping first leaves queue_ empty, so an item that posts more work neither extends this
    // loop nor invalidates the batch being walked.
    batch.swap(queue_);
    for (size_t i = 0; i < batch.size(); ++i) {
        try {
            batch[i]();
        } catch (...) {
            // Keep the work queued after the failing item, then let the caller see the error.
            queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin() + long(i) + 1),
                          std::make_move_iterator(batch.end()));
            // With three items and a throw at i = 1, only the third goes back, ahead of work
            // posted meanwhile; the failing item is not retried.
            throw;
        }
    }
    return batch.size();
}

namespace {
struct Installed {
    ITaskScheduler* scheduler = nullptr;
};
}  // namespace

// Posts to the engine's main loop while a runtime exists.
class RuntimeScheduler final : public ITaskScheduler {
public:
    void Post(std::function<void()> work) override {
        // Looked up on every post, so a runtime that appears or goes away later changes the target
        // without reinstalling anything.
        if (engine::Runtime* rt = engine::Runtime::Current())
            rt->Post(std::move(work));
        else
            TaskScheduler::Default().Post(std::move(work));
    }
};

ITaskScheduler& TaskScheduler::Current() {
    auto& services = engine::EngineServices::Current();
    if (ITaskScheduler* s = services.Get<Installed>().scheduler) return *s;
    return services.Get<RuntimeScheduler>();
}

void TaskScheduler::SetCurrent(ITaskScheduler* scheduler) {
    engine::EngineServices::Current().Get<Installed>().scheduler = scheduler;
}

MainLoopQueue& TaskScheduler::Default() { return engine::EngineServices::Current().Get<MainLoopQueue>(); }

}  // namespace assets
