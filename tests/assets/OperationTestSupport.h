#pragma once
// Shared pieces of the operation tests: a pump-driven fixture and small operations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "assets/ZeltManager.h"
#include "assets/operations/Awaiter.h"
#include "assets/operations/TaskScheduler.h"
#include "assets/operations/ZeltAsyncOperationBase.h"
#include "engine/core/Log.h"

namespace assets::testing {

// Each test starts with an empty pump queue and an empty continuation queue.
class PumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Awaiter::Queue().Clear();
        TaskScheduler::Default().Clear();
    }
    void TearDown() override {
        Awaiter::Queue().Clear();
        TaskScheduler::Default().Clear();
    }
    // One frame of the pump.
    static void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) Awaiter::Step();
    }
};

// An operation that completes on its `stepsToFinish`-th step (never when 0), counting steps.
template <class T>
class StepOperation : public ZeltAsyncOperationBase<T> {
public:
    explicit StepOperation(int stepsToFinish = 1, T result = T{}, bool success = true)
        : stepsToFinish_(stepsToFinish), result_(std::move(result)), success_(success) {}

    int steps = 0;
    std::function<void()> onStep;
    float progress = 0;

    using ZeltAsyncOperationBase<T>::Complete;
    void Finish(T result, bool success, std::exception_ptr e = nullptr) {
        this->Complete(std::move(result), success, std::move(e));
    }

protected:
    void InvokeWaitForCompletion() override {
        ++steps;
        if (onStep) onStep();
        if (stepsToFinish_ > 0 && steps >= stepsToFinish_) this->Complete(result_, success_, std::exception_ptr());
    }
    float Progress() const override { return progress; }

private:
    int stepsToFinish_;
    T result_;
    bool success_;
};

inline std::string MessageOf(const std::exception_ptr& e) { return engine::MessageOf(e); }

}  // namespace assets::testing
