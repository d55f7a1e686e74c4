#pragma once
// The type-independent view of an asynchronous operation. Operations are shared objects
// (always created with std::make_shared) held by handles, the pump, the manager's cache and
// other operations; the logical reference count (Acquire/Release) only decides when the
// destroy sequence runs.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/operations/BoxedValue.h"
#include "assets/operations/EventProxy.h"
#include "assets/operations/ZeltAsyncOperationStatus.h"
#include "assets/operations/ZeltTask.h"
#include "engine/core/TypeInfo.h"

namespace assets {

class ZeltManager;
template <class T = void>
class AsyncOperationHandle;

class IZeltAsyncOperation : public std::enable_shared_from_this<IZeltAsyncOperation> {
public:
    using DestroyAction = std::function<void(IZeltAsyncOperation&)>;

    IZeltAsyncOperation() = default;
    IZeltAsyncOperation(const IZeltAsyncOperation&) = delete;
    IZeltAsyncOperation& operator=(const IZeltAsyncOperation&) = delete;
    virtual ~IZeltAsyncOperation() = default;

    // 8 lowercase hex digits, fixed at construction.
    virtual const std::string& Id() const = 0;
    virtual BoxedValue GetResultAsObject() const = 0;
    // Runtime type of the stored result; nullptr when the result was absent.
    virtual const engine::TypeInfo* ResultType() const = 0;
    virtual std::string DebugName() const = 0;
    virtual float PercentComplete() const = 0;
    virtual ZeltAsyncOperationStatus Status() const = 0;
    virtual std::exception_ptr OperationException() const = 0;
    virtual bool IsDone() const = 0;
    // Installs the single destroy action (write only).
    virtual void OnDestroy(DestroyAction action) = 0;
    // Appends the handles this operation depends on.
    virtual void GetDependencies(std::vector<AsyncOperationHandle<>>& deps) = 0;
    virtual bool IsRunning() const = 0;
    virtual EventProxy<AsyncOperationHandle<>> CompletedTypeless() = 0;
    virtual EventProxy<AsyncOperationHandle<>> Destroyed() = 0;
    // Awaitable of the type-erased result. (The typed operation's `Task` is its typed form.)
    virtual ZeltTask<BoxedValue> TaskTypeless() = 0;
    // Marks the operation started by `manager`; it does not run the work.
    virtual void Start(ZeltManager* manager) = 0;
    // A typeless handle to this operation. (The typed operation's `Handle` is its typed form.)
    virtual AsyncOperationHandle<> HandleTypeless() = 0;
    virtual void WaitForCompletion() = 0;
    virtual void Acquire() = 0;
    virtual void Release() = 0;
    // One step; returns IsDone.
    virtual bool Tick() = 0;
    virtual const std::string& DebugInfo() const = 0;
};

}  // namespace assets
