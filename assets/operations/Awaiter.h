#pragma once
// The operation pump, a behaviour of the persistent root object. Every started operation is
// queued here and stepped once per frame, after every other component's update (the
// highest execution order). The queue is process-wide, so operations started before the
// pump's object exists wait in it until the pump runs, and complete-now requests work
// without it.
#include <memory>

#include "assets/operations/IZeltAsyncOperation.h"
#include "assets/operations/OperationQueue.h"
#include "engine/core/Behaviour.h"

namespace assets {

class Awaiter : public engine::BehaviourT<Awaiter> {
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
    // The queued operations, in queue order.
    OperationQueue::Range Queued() const { return Queue().Queued(); }

    // One frame: steps the queue, then runs the task continuations posted so far.
    static void Step();

    int ExecutionOrder() const override { return engine::kExecutionOrderLast; }
    void Awake() override { Instance = this; }
    void Update() override { Step(); }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace assets
