#pragma once
// Shared pieces of the operation tests: a pump-driven fixture and small operations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/IZeltLocation.h"
#include "assets/ZeltManager.h"
#include "assets/ZeltProvider.h"
#include "assets/operations/Awaiter.h"
#include "assets/operations/TaskScheduler.h"
#include "assets/operations/ZeltAsyncOperationBase.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace assets::testing {

// Each test starts and ends with an empty pump queue and an empty continuation queue.
// Every test starts with an empty pump queue: it runs in fresh engine services.
class PumpTest : public ::testing::Test {
protected:
    // Frames of the pump (without an engine runtime).
    static void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) Awaiter::Step();
    }
};

// An operation that completes on its `stepsToFinish`-th step (never when 0), counting its
// steps; `Finish` completes it from outside.
template <class T>
class StepOperation : public ZeltAsyncOperationBase<T> {
public:
    explicit StepOperation(int stepsToFinish = 1, T result = T{}, bool success = true)
        : stepsToFinish_(stepsToFinish), result_(std::move(result)), success_(success) {}

    int steps = 0;
    std::function<void()> onStep;
    float progress = 0;

    void Finish(T result, bool success, std::exception_ptr e = nullptr) {
        this->Complete(std::move(result), success, std::move(e));
    }
    void FinishAbsent(bool success) { this->CompleteBoxed(BoxedValue(), success, nullptr); }
    void FinishWithMessage(T result, bool success, const std::string& message) {
        this->Complete(std::move(result), success, message);
    }

protected:
    void InvokeWaitForCompletion() override {
        ++steps;
        if (onStep) onStep();
        if (stepsToFinish_ > 0 && steps >= stepsToFinish_)
            this->Complete(result_, success_, std::exception_ptr());
    }
    float Progress() const override { return progress; }

private:
    int stepsToFinish_;
    T result_;
    bool success_;
};

// A location with every member settable.
class TestLocation : public IZeltLocation {
public:
    TestLocation(std::optional<std::string> internalId, std::optional<std::string> providerId,
                 const engine::TypeInfo* assetType = nullptr, std::optional<std::string> guid = std::nullopt,
                 std::optional<std::string> resourcesPath = std::nullopt)
        : internalId_(std::move(internalId)), providerId_(std::move(providerId)), guid_(std::move(guid)),
          assetType_(assetType), resourcesPath_(std::move(resourcesPath)) {}

    const std::optional<std::string>& InternalId() const override { return internalId_; }
    const std::optional<std::string>& ProviderId() const override { return providerId_; }
    const std::optional<std::string>& Guid() const override { return guid_; }
    const engine::TypeInfo* AssetType() const override { return assetType_; }
    const std::optional<std::string>& ResourcesPath() const override { return resourcesPath_; }
    std::string ToString() const override { return "TestLocation " + internalId_.value_or(""); }

private:
    std::optional<std::string> internalId_, providerId_, guid_;
    const engine::TypeInfo* assetType_;
    std::optional<std::string> resourcesPath_;
};

// A provider that serves results from a table by internal id, finishing on the
// `stepsToFinish`-th Consume of an operation; unknown ids fail with "missing <id>".
class TableProvider : public ZeltProvider {
public:
    std::function<BoxedValue(const std::string& id)> lookup;
    int stepsToFinish = 1;
    int consumed = 0;
    const engine::TypeInfo* defaultType = nullptr;
    std::function<bool(const engine::TypeInfo*, const IZeltLocation*)> canProvide;

    void Consume(IProviderOperation& op) override {
        ++consumed;
        if (++steps_[&op] < stepsToFinish) return;
        std::string id = op.Location()->InternalId().value_or("");
        BoxedValue v = lookup ? lookup(id) : BoxedValue();
        if (v.HasValue())
            op.ProviderComplete(v, true, std::exception_ptr());
        else
            op.ProviderComplete(v, false, "missing " + id);
    }
    void Init(ZeltManager&) override {}
    const engine::TypeInfo* GetDefaultType(const IZeltLocation& location) override {
        return defaultType ? defaultType : location.AssetType();
    }
    bool CanProvide(const engine::TypeInfo* type, const IZeltLocation* location) override {
        return canProvide ? canProvide(type, location) : true;
    }

private:
    std::unordered_map<const void*, int> steps_;
};

inline std::string MessageOf(const std::exception_ptr& e) { return engine::MessageOf(e); }

// The message of what `fn` throws (empty when it throws nothing).
template <class F>
std::string ThrownMessage(F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace assets::testing
