/*
 * Makes completion a one-time event: done_ is set before handlers run, so one added meanwhile is
 * called at once.
 */
#include "engine/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (done_) {
        fn(*this);
        return;
    }
    completed_.Subscribe(std::move(fn));
}

void AsyncOperation::Finish() {
    progress_ = 1.0f;
    done_ = true;
    completed_.Invoke(*this);
    completed_.Clear();
}

}  // namespace engine
