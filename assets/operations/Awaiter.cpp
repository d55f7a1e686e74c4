/*
 * Forwards queueing and complete-now requests to the one OperationQueue in the engine services,
 * which Step advances.
 */
#include "assets/operations/Awaiter.h"

#include "engine/core/EngineServices.h"

#include "assets/operations/TaskScheduler.h"

namespace assets {

Awaiter* Awaiter::Instance = nullptr;

OperationQueue& Awaiter::Queue() {
    return engine::EngineServices::Current().Get<OperationQueue>();
}

void Awaiter::Await(std::shared_ptr<IZeltAsyncOperation> operation) { Queue().Await(std::move(operation)); }

void Awaiter::Complete(IZeltAsyncOperation* operation) { Queue().Complete(operation); }

void Awaiter::Step() {
    // The queue goes first, so continuations posted by finishing operations run in the same frame.
    Queue().Update();
    TaskScheduler::Default().RunPending();
}

}  // namespace assets
