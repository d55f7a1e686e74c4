#pragma once
// Where task continuations run: on the main loop, after the call that resolved the task
// has returned. With an engine runtime they go to its posted work; without one they wait
// in the default queue, which the operation pump drains once per frame. Tests and other
// hosts can install their own scheduler.
#include <cstddef>
#include <functional>
#include <vector>

namespace assets {

class ITaskScheduler {
public:
    virtual ~ITaskScheduler() = default;
    // Queues `work`; it must not run inside this call.
    virtual void Post(std::function<void()> work) = 0;
};

// A plain queue of work for the main loop.
class MainLoopQueue final : public ITaskScheduler {
public:
    void Post(std::function<void()> work) override;
    // Runs the work queued before this call; work queued meanwhile waits for the next call.
    // Returns how many items ran.
    size_t RunPending();
    size_t Pending() const { return queue_.size(); }
    void Clear() { queue_.clear(); }

private:
    std::vector<std::function<void()>> queue_;
};

class TaskScheduler {
public:
    // The scheduler continuations go to: the installed one, else the running engine's main
    // loop, else the default queue.
    static ITaskScheduler& Current();
    // Installs a scheduler (nullptr restores the default queue). The caller keeps it alive.
    static void SetCurrent(ITaskScheduler* scheduler);
    // The default queue.
    static MainLoopQueue& Default();
};

}  // namespace assets
