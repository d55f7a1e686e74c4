#pragma once
// What both chain operations share: once the dependency has finished, the callback gives
// the operation whose result and status the chain takes. The chain steps its dependency and
// its wrapped operation itself, so waiting on a chain finishes both.
#include <functional>
#include <memory>
#include <utility>

#include "assets/operations/ZeltAsyncOperationBase.h"
#include "engine/core/Exceptions.h"

namespace assets::detail {

template <class T, class TDepHandle>
class ChainOperationBase : public ZeltAsyncOperationBase<T> {
public:
    using ResultT = T;
    using Callback = std::function<AsyncOperationHandle<T>(TDepHandle)>;

    void Init(TDepHandle dependentOp, Callback callback) {
        m_DepOp = std::move(dependentOp);
        m_Callback = std::move(callback);
    }

protected:
    void Execute() override {
        if (!m_CachedOnWrappedCompleted) {
            // Weak: the wrapped operation may outlive the chain.
            std::weak_ptr<ChainOperationBase> weak(
                std::shared_ptr<ChainOperationBase>(this->shared_from_this(), this));
            m_CachedOnWrappedCompleted = [weak](AsyncOperationHandle<T> wrapped) {
                if (auto self = weak.lock()) self->OnWrappedCompleted(wrapped);
            };
        }
        m_WrappedOp = m_Callback(m_DepOp);
        if (m_WrappedOp.IsValid()) m_WrappedOp.Completed() += m_CachedOnWrappedCompleted;
        m_Callback = nullptr;
        // A callback may hand back an operation that has already finished; its completion
        // event will not come again, so take its outcome now.
        if (m_WrappedOp.IsValid() && m_WrappedOp.IsDone()) OnWrappedCompleted(m_WrappedOp);
    }

    void InvokeWaitForCompletion() override {
        if (m_DepOp.IsValid()) {
            if (!m_DepOp.IsDone()) m_DepOp.Tick();
            if (!m_DepOp.IsDone()) return;
            if (!this->HasExecuted()) this->InvokeExecute();
            if (m_WrappedOp.IsValid()) {
                if (!m_WrappedOp.IsDone()) m_WrappedOp.Tick();
                return;
            }
        }
        this->Complete(T{}, false, std::exception_ptr());
    }

    void Destroy() override {
        if (m_WrappedOp.IsValid()) m_WrappedOp.Release();
        if (m_DepOp.IsValid()) m_DepOp.Release();
    }

    float Progress() const override {
        float a = m_DepOp.IsValid() ? m_DepOp.PercentComplete() : 1.0f;
        float b = m_WrappedOp.IsValid() ? m_WrappedOp.PercentComplete() : 1.0f;
        return 0.5f * (a + b);
    }

private:
    void OnWrappedCompleted(const AsyncOperationHandle<T>& wrapped) {
        std::exception_ptr ex;
        if (wrapped.Status() == ZeltAsyncOperationStatus::Failed)
            ex = std::make_exception_ptr(engine::Exception("ChainOperation failed because dependent operation failed",
                                                           {}, wrapped.OperationException()));
        this->Complete(wrapped.Result(), wrapped.Status() == ZeltAsyncOperationStatus::Succeeded, ex);
    }

    TDepHandle m_DepOp;
    AsyncOperationHandle<T> m_WrappedOp;
    Callback m_Callback;
    std::function<void(AsyncOperationHandle<T>)> m_CachedOnWrappedCompleted;
};

}  // namespace assets::detail
