#pragma once
// Handles: small values referring to one operation (or to none: an invalid handle).
// AsyncOperationHandle<> is the type-independent handle, AsyncOperationHandle<T> the typed
// one. Copies are independent values referring to the same operation; equality and hash
// are those of the referenced operation.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "assets/operations/IZeltAsyncOperation.h"
#include "engine/core/Exceptions.h"

namespace assets {

template <class T>
class ZeltAsyncOperationBase;

namespace detail {
inline constexpr const char* kInvalidHandleMessage = "Attempting to use an invalid operation handle";
[[noreturn]] void ThrowInvalidHandle();
[[noreturn]] void ThrowNotOfResultType(const IZeltAsyncOperation& op, const engine::TypeInfo& wanted);
std::string HandleText(const IZeltAsyncOperation* op);
}  // namespace detail

template <>
class AsyncOperationHandle<void> {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<IZeltAsyncOperation> op) : m_InternalOp(std::move(op)) {}

    bool IsValid() const { return m_InternalOp != nullptr; }
    // An invalid handle counts as done.
    bool IsDone() const { return !m_InternalOp || m_InternalOp->IsDone(); }
    ZeltAsyncOperationStatus Status() const { return Op().Status(); }
    BoxedValue Result() const { return Op().GetResultAsObject(); }
    std::exception_ptr OperationException() const { return Op().OperationException(); }
    float PercentComplete() const { return Op().PercentComplete(); }
    ZeltTask<BoxedValue> Task() const { return Op().TaskTypeless(); }
    bool Tick() const { return Op().Tick(); }
    void GetDependencies(std::vector<AsyncOperationHandle<>>& deps) const { Op().GetDependencies(deps); }
    EventProxy<AsyncOperationHandle<>> Completed() const { return Op().CompletedTypeless(); }
    EventProxy<AsyncOperationHandle<>> Destroyed() const { return Op().Destroyed(); }

    // Finishes the operation now (when it is not done) and returns its result; an invalid
    // handle returns an absent value.
    BoxedValue WaitForCompletion() const {
        if (!m_InternalOp) return {};
        if (!m_InternalOp->IsDone()) m_InternalOp->WaitForCompletion();
        return m_InternalOp->GetResultAsObject();
    }
    void Acquire() const {
        if (m_InternalOp) m_InternalOp->Acquire();
    }
    // Gives one reference back; this handle value becomes invalid. Meant for the package
    // itself (callers release through the manager or the facade).
    void Release() {
        if (!m_InternalOp) return;
        auto op = std::move(m_InternalOp);
        m_InternalOp.reset();
        op->Release();
    }

    // The typed handle; throws for an invalid handle, and engine::InvalidCastException when
    // the operation's result type is not exactly T.
    template <class T>
    AsyncOperationHandle<T> Convert() const;

    // Resumable wait: keep waiting while not done; the value is the result once done.
    bool MoveNext() const { return !IsDone(); }
    BoxedValue Current() const { return IsDone() ? Result() : BoxedValue{}; }
    void Reset() const {}

    const std::shared_ptr<IZeltAsyncOperation>& InternalOp() const { return m_InternalOp; }

    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) {
        return a.m_InternalOp == b.m_InternalOp;
    }
    size_t Hash() const { return std::hash<const IZeltAsyncOperation*>{}(m_InternalOp.get()); }

private:
    IZeltAsyncOperation& Op() const {
        if (!m_InternalOp) detail::ThrowInvalidHandle();
        return *m_InternalOp;
    }

    std::shared_ptr<IZeltAsyncOperation> m_InternalOp;
};

template <class T>
class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;
    // From an operation: a typed operation of this result type is taken as it is; any other
    // operation must be exactly a ZeltAsyncOperationBase<T> (else engine::InvalidCastException).
    template <class U>
        requires std::derived_from<U, IZeltAsyncOperation>
    explicit AsyncOperationHandle(std::shared_ptr<U> op) {
        if constexpr (std::is_convertible_v<U*, ZeltAsyncOperationBase<T>*>) {
            m_InternalOp = std::move(op);
        } else if (op) {
            m_InternalOp = std::dynamic_pointer_cast<ZeltAsyncOperationBase<T>>(op);
            if (!m_InternalOp) detail::ThrowNotOfResultType(*op, ResultTypeOf<T>());
        }
    }

    operator AsyncOperationHandle<>() const {  // NOLINT: typed handles convert freely
        return AsyncOperationHandle<>(std::shared_ptr<IZeltAsyncOperation>(m_InternalOp));
    }

    bool IsValid() const { return m_InternalOp != nullptr; }
    bool IsDone() const { return !m_InternalOp || m_InternalOp->IsDone(); }
    ZeltAsyncOperationStatus Status() const { return Op().Status(); }
    T Result() const { return Op().Result(); }
    std::exception_ptr OperationException() const { return Op().OperationException(); }
    float PercentComplete() const { return Op().PercentComplete(); }
    ZeltTask<T> Task() const { return Op().Task(); }
    bool Tick() const { return Op().Tick(); }
    void GetDependencies(std::vector<AsyncOperationHandle<>>& deps) const { Op().GetDependencies(deps); }
    EventProxy<AsyncOperationHandle<T>> Completed() const { return Op().Completed(); }
    EventProxy<AsyncOperationHandle<>> CompletedTypeless() const { return Op().CompletedTypeless(); }
    EventProxy<AsyncOperationHandle<>> Destroyed() const { return Op().Destroyed(); }

    // Finishes the operation now (when it is not done) and returns its result; an invalid
    // handle returns T's default.
    T WaitForCompletion() const {
        if (!m_InternalOp) return T{};
        if (!m_InternalOp->IsDone()) m_InternalOp->WaitForCompletion();
        return m_InternalOp->Result();
    }
    void Acquire() const {
        if (m_InternalOp) m_InternalOp->Acquire();
    }
    void Release() {
        if (!m_InternalOp) return;
        auto op = std::move(m_InternalOp);
        m_InternalOp.reset();
        op->Release();
    }

    std::string DebugName() const { return "AsyncOperationHandle"; }
    // "m_InternalOp: <operation class>, IsDone: True|False"
    std::string ToString() const { return detail::HandleText(m_InternalOp.get()); }

    bool MoveNext() const { return !IsDone(); }
    T Current() const { return IsDone() ? Result() : T{}; }
    void Reset() const {}

    const std::shared_ptr<ZeltAsyncOperationBase<T>>& InternalOp() const { return m_InternalOp; }

    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) {
        return a.m_InternalOp == b.m_InternalOp;
    }
    size_t Hash() const {
        return std::hash<const IZeltAsyncOperation*>{}(static_cast<const IZeltAsyncOperation*>(m_InternalOp.get()));
    }

private:
    ZeltAsyncOperationBase<T>& Op() const {
        if (!m_InternalOp) detail::ThrowInvalidHandle();
        return *m_InternalOp;
    }

    std::shared_ptr<ZeltAsyncOperationBase<T>> m_InternalOp;
};

template <class T>
AsyncOperationHandle<T> AsyncOperationHandle<void>::Convert() const {
    if (!m_InternalOp) detail::ThrowInvalidHandle();
    return AsyncOperationHandle<T>(m_InternalOp);
}

}  // namespace assets

template <class T>
struct std::hash<assets::AsyncOperationHandle<T>> {
    size_t operator()(const assets::AsyncOperationHandle<T>& h) const noexcept { return h.Hash(); }
};

#include "assets/operations/ZeltAsyncOperationBase.h"
