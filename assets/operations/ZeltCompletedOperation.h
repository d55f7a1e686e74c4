#pragma once
// An operation that hands out a ready result. It finishes on its first step, never at
// construction, so callers can subscribe to it first.
#include <exception>
#include <string>

#include "assets/operations/ZeltAsyncOperationBase.h"

namespace assets {

template <class T>
class ZeltCompletedOperation : public ZeltAsyncOperationBase<T> {
public:
    using ResultT = T;

    // A non-empty message becomes the exception.
    void Init(T result, bool success, const std::string& errorMsg) {
        Init(std::move(result), success,
             errorMsg.empty() ? std::exception_ptr() : std::make_exception_ptr(engine::Exception(errorMsg)));
    }
    void Init(T result, bool success, std::exception_ptr exception) {
        InitBoxed(BoxedValue::From(std::move(result)), success, std::move(exception));
    }
    // The same with a type-erased result (kept unchanged, read back as T).
    void InitBoxed(BoxedValue result, bool success, std::exception_ptr exception) {
        this->value = std::move(result);
        m_Success = success;
        m_Exception = std::move(exception);
    }

protected:
    void Execute() override { this->CompleteBoxed(this->value, m_Success, m_Exception); }
    void InvokeWaitForCompletion() override {
        if (!this->HasExecuted()) this->InvokeExecute();
    }

private:
    bool m_Success = false;
    std::exception_ptr m_Exception;
};

}  // namespace assets
