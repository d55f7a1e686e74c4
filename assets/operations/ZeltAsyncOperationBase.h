#pragma once
// Base of every asynchronous operation with a result of type T. Derived operations
// override the step (InvokeWaitForCompletion), Execute, Destroy, Progress and
// GetDependencies; every other member is fixed here. Operations must be owned by a
// std::shared_ptr (std::make_shared) before they are started or completed.
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/ZeltConst.h"
#include "assets/operations/AsyncOperationHandle.h"
#include "assets/operations/BoxedValue.h"
#include "assets/operations/IZeltAsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Exceptions.h"

namespace assets {

namespace detail {
// 8 lowercase hex digits of a new random GUID.
std::string NewOperationId();
std::string CaptureCallStack();
// Drives a pending initialization first, then has the pump complete `op` now.
void CompleteNow(IZeltAsyncOperation& op);
// The package initialization installs the call that drives it to completion before any
// other operation is waited on (it must skip `waiting` when that is the initialization).
using InitializationDriver = void (*)(IZeltAsyncOperation& waiting);
void SetInitializationDriver(InitializationDriver driver);
// The failure recorded when an operation fails without an error of its own.
std::exception_ptr LoadFailure(const std::string& id);
}  // namespace detail

template <class T>
class ZeltAsyncOperationBase : public virtual IZeltAsyncOperation {
public:
    using ResultT = T;
    using CompletedHandler = std::function<void(AsyncOperationHandle<T>)>;

    ZeltAsyncOperationBase() : m_Id(detail::NewOperationId()) {
        if constexpr (ZeltConst::UseDebugMode) m_DebugInfo = detail::CaptureCallStack();
    }

    // --- the type-independent view ---
    const std::string& Id() const final { return m_Id; }
    BoxedValue GetResultAsObject() const final { return value; }
    const engine::TypeInfo* ResultType() const final { return m_ResultType; }
    std::string DebugName() const final { return "IZeltAsyncOperation"; }
    float PercentComplete() const final { return Progress(); }
    ZeltAsyncOperationStatus Status() const final { return m_Status; }
    std::exception_ptr OperationException() const final { return m_OperationException; }
    bool IsDone() const final { return m_IsDone; }
    void OnDestroy(DestroyAction action) final { m_OnDestroyAction = std::move(action); }
    // Appends nothing unless a derived operation says otherwise.
    void GetDependencies(std::vector<AsyncOperationHandle<>>& deps) override {}
    bool IsRunning() const final { return m_IsRunning; }
    EventProxy<AsyncOperationHandle<>> CompletedTypeless() final {
        return EventProxy<AsyncOperationHandle<>>(
            this,
            [](void* self, std::function<void(AsyncOperationHandle<>)> h) {
                return static_cast<ZeltAsyncOperationBase*>(self)->m_Completed.Subscribe(
                    [h = std::move(h)](AsyncOperationHandle<T> typed) { h(AsyncOperationHandle<>(typed)); });
            },
            [](void* self, engine::EventToken t) { static_cast<ZeltAsyncOperationBase*>(self)->m_Completed.Unsubscribe(t); });
    }
    EventProxy<AsyncOperationHandle<>> Destroyed() final {
        return EventProxy<AsyncOperationHandle<>>(
            this,
            [](void* self, std::function<void(AsyncOperationHandle<>)> h) {
                return static_cast<ZeltAsyncOperationBase*>(self)->m_Destroyed.Subscribe(std::move(h));
            },
            [](void* self, engine::EventToken t) { static_cast<ZeltAsyncOperationBase*>(self)->m_Destroyed.Unsubscribe(t); });
    }
    ZeltTask<BoxedValue> TaskTypeless() final {
        if (!m_TypelessTask) {
            m_TypelessTask = std::make_shared<detail::TaskState<BoxedValue>>();
            if (m_IsDone) m_TypelessTask->Resolve(value);
        }
        return ZeltTask<BoxedValue>(m_TypelessTask);
    }
    void Start(ZeltManager* manager) final {
        m_RM = manager;
        m_IsRunning = true;
    }
    AsyncOperationHandle<> HandleTypeless() final { return AsyncOperationHandle<>(shared_from_this()); }
    void WaitForCompletion() final { detail::CompleteNow(*this); }
    void Acquire() final { ++refCount; }
    void Release() final {
        if (--refCount != 0) return;
        auto keepAlive = shared_from_this();  // the destroy action may drop the last owner
        m_IsRunning = false;
        if (m_OnDestroyAction) m_OnDestroyAction(*this);
        m_Destroyed.Invoke(HandleTypeless());
        Destroy();
    }
    bool Tick() final {
        if (!m_IsDone) InvokeWaitForCompletion();
        return m_IsDone;
    }
    const std::string& DebugInfo() const final { return m_DebugInfo; }

    // --- typed members ---
    // The result read as T: absent reads as T{}; another stored type throws
    // engine::InvalidCastException.
    T Result() const { return value.template As<T>(); }
    EventProxy<AsyncOperationHandle<T>> Completed() {
        return EventProxy<AsyncOperationHandle<T>>(
            this,
            [](void* self, CompletedHandler h) { return static_cast<ZeltAsyncOperationBase*>(self)->m_Completed.Subscribe(std::move(h)); },
            [](void* self, engine::EventToken t) { static_cast<ZeltAsyncOperationBase*>(self)->m_Completed.Unsubscribe(t); });
    }
    AsyncOperationHandle<T> Handle() {
        return AsyncOperationHandle<T>(std::shared_ptr<ZeltAsyncOperationBase>(shared_from_this(), this));
    }
    ZeltTask<T> Task() {
        if (!m_TypedTask) {
            m_TypedTask = std::make_shared<detail::TaskState<T>>();
            if (m_IsDone) m_TypedTask->Resolve(Result());
        }
        return ZeltTask<T>(m_TypedTask);
    }
    void SetOperationException(std::exception_ptr exception) { m_OperationException = std::move(exception); }
    int ReferenceCount() const { return refCount; }

protected:
    // --- overridable steps, in slot order ---
    virtual void Execute() {}
    // The step the pump and WaitForCompletion take while the operation is not done.
    virtual void InvokeWaitForCompletion() { InvokeExecute(); }
    virtual void Destroy() {}
    virtual float Progress() const { return 0; }

    void SetResult(T result) { value = BoxedValue::From(std::move(result)); }
    void SetStatus(ZeltAsyncOperationStatus status) { m_Status = status; }
    void SetIsRunning(bool running) { m_IsRunning = running; }
    bool HasExecuted() const { return m_HasExecuted; }

    // An error message (empty: none) becomes the failure's exception.
    void Complete(T result, bool success, const std::string& errorMsg) {
        Complete(std::move(result), success,
                 errorMsg.empty() ? std::exception_ptr() : std::make_exception_ptr(engine::Exception(errorMsg)));
    }
    void Complete(T result, bool success, std::exception_ptr exception) {
        CompleteBoxed(BoxedValue::From(std::move(result)), success, std::move(exception));
    }
    // Completes with a type-erased result stored unchanged (and read back as T).
    void CompleteBoxed(BoxedValue result, bool success, std::exception_ptr exception) {
        if (m_IsDone) return;
        m_IsDone = true;
        value = std::move(result);
        if (value.HasValue()) m_ResultType = value.Type();
        m_IsRunning = false;
        m_Status = success ? ZeltAsyncOperationStatus::Succeeded : ZeltAsyncOperationStatus::Failed;
        if (!success) m_OperationException = exception ? std::move(exception) : detail::LoadFailure(m_Id);
        auto keepAlive = shared_from_this();  // a subscriber may drop the last owner
        if (m_TypedTask) m_TypedTask->Resolve(Result());
        if (m_TypelessTask) m_TypelessTask->Resolve(value);
        InvokeCompletedEvent();
    }
    void InvokeExecute() {
        Execute();
        m_HasExecuted = true;
    }
    void InvokeCompletedEvent() { m_Completed.Invoke(Handle()); }

    BoxedValue value;
    ZeltManager* m_RM = nullptr;

private:
    std::string m_Id;
    bool m_IsDone = false;
    const engine::TypeInfo* m_ResultType = nullptr;
    std::shared_ptr<detail::TaskState<T>> m_TypedTask;
    std::shared_ptr<detail::TaskState<BoxedValue>> m_TypelessTask;
    engine::Event<AsyncOperationHandle<T>> m_Completed;
    bool m_IsRunning = false;
    ZeltAsyncOperationStatus m_Status = ZeltAsyncOperationStatus::None;
    std::exception_ptr m_OperationException;
    bool m_HasExecuted = false;
    DestroyAction m_OnDestroyAction;
    engine::Event<AsyncOperationHandle<>> m_Destroyed;
    int refCount = 0;
    std::string m_DebugInfo;
};

}  // namespace assets
