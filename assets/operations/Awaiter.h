#pragma once
// The operation pump. Every started operation is queued here and stepped once per frame,
// after every other component's update. The queue is process-wide, so operations started
// before the pump's scene object exists wait in it until the pump runs.
#include <memory>

#include "assets/operations/IZeltAsyncOperation.h"
#include "assets/operations/OperationQueue.h"

namespace assets {

class Awaiter {
public:
    static constexpr int FrequencyCount = OperationQueue::FrequencyCount;
    static constexpr int MaxUpdatePerTick = OperationQueue::MaxUpdatePerTick;

    // The live pump (null until its object exists).
    static Awaiter* Instance;

    // Queues an operation ("Invalid Operation" when absent).
    static void Await(std::shared_ptr<IZeltAsyncOperation> operation);
    // Completes an operation now.
    static void Complete(IZeltAsyncOperation* operation);
    // The queue every pump steps.
    static OperationQueue& Queue();

    bool IsEmpty() const { return Queue().IsEmpty(); }
    OperationQueue::Iterator begin() const { return Queue().begin(); }
    OperationQueue::Iterator end() const { return Queue().end(); }

    // One frame: steps the queue, then runs the task continuations posted so far.
    static void Step();
};

}  // namespace assets
