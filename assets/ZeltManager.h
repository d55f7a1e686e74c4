#pragma once
// The factory and registry of the package's operations: chooses a provider for a location,
// creates and starts the operation that loads it, shares one operation between requests for
// the same location, and builds groups, chains and ready-made completed operations. Every
// operation it returns has been started on the pump. Main thread only.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "assets/IList.h"
#include "assets/IProviderOperation.h"
#include "assets/IZeltInstanceProvider.h"
#include "assets/IZeltLocation.h"
#include "assets/IZeltSceneProvider.h"
#include "assets/ZeltInstantiationParameters.h"
#include "assets/ZeltSceneInstance.h"
#include "assets/ListWithEvents.h"
#include "assets/ZeltProvider.h"
#include "assets/operations/AsyncOperationHandle.h"
#include "assets/operations/ChainOperationTypelessDepedency.h"
#include "assets/operations/GroupOperation.h"
#include "assets/operations/InstanceOperation.h"
#include "assets/operations/OperationTypeRegistry.h"
#include "assets/operations/ZeltAsyncOperationBase.h"
#include "assets/operations/ZeltChainOperation.h"
#include "assets/operations/ZeltCompletedOperation.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace assets {

class ZeltDatabase;

class ZeltManager {
public:
    using GroupResult = IList<AsyncOperationHandle<>>;

    ZeltManager();
    ~ZeltManager();
    ZeltManager(const ZeltManager&) = delete;
    ZeltManager& operator=(const ZeltManager&) = delete;

    // --- providers and database ---
    const std::shared_ptr<ZeltDatabase>& Database() const { return m_Database; }
    void SetCatalogData(std::shared_ptr<ZeltDatabase> db) { m_Database = std::move(db); }
    // The registered providers, in registration order (the initialization appends to it).
    ListWithEvents<std::shared_ptr<ZeltProvider>>& ResourceProviders() { return m_ResourceProviders; }
    // The first registered provider named by the location that can provide `type` (any
    // type when null); choices are remembered by (type, provider id). Absent when none.
    std::shared_ptr<ZeltProvider> GetResourceProvider(const engine::TypeInfo* type, const IZeltLocation* location);
    // The text scenes are loaded by: the location's internal id, unchanged.
    std::string TransformInternalId(const IZeltLocation& location) const;
    // A location's identity: its Guid, InternalId and asset type's full name, concatenated.
    static std::string GetId(const IZeltLocation* location);

    // --- loading ---
    template <class T>
    AsyncOperationHandle<T> ProvideResource(std::shared_ptr<IZeltLocation> location) {
        OperationTypeRegistry::Register<T>();
        return ProvideResource(std::move(location), &ResultTypeOf<T>()).template Convert<T>();
    }
    // `desiredType` may be null: the provider's default type is used.
    AsyncOperationHandle<> ProvideResource(std::shared_ptr<IZeltLocation> location,
                                           const engine::TypeInfo* desiredType);

    template <class T>
    AsyncOperationHandle<IList<T>> ProvideResources(IList<std::shared_ptr<IZeltLocation>> locations,
                                                    std::function<void(T)> callback = {}) {
        return ProvideResources<T>(std::move(locations), true, std::move(callback));
    }
    // All locations into one list. On failure, with `releaseDependenciesOnFailure` false the
    // list keeps what loaded (absent entries for the rest).
    template <class T>
    AsyncOperationHandle<IList<T>> ProvideResources(IList<std::shared_ptr<IZeltLocation>> locations,
                                                    bool releaseDependenciesOnFailure,
                                                    std::function<void(T)> callback);
    AsyncOperationHandle<GroupResult> ProvideResourceGroup(const std::vector<std::shared_ptr<IZeltLocation>>& locations,
                                                           const engine::TypeInfo* type,
                                                           std::function<void(AsyncOperationHandle<>)> callback);
    // The scene provider's load, returned unchanged.
    AsyncOperationHandle<ZeltSceneInstance> ProvideScene(const std::shared_ptr<IZeltSceneProvider>& sceneProvider,
                                                         std::shared_ptr<IZeltLocation> location,
                                                         engine::LoadSceneMode loadMode, bool activateOnLoad,
                                                         int32_t priority);
    // Loads the template at `location` (through the cache) and makes an instance of it.
    AsyncOperationHandle<engine::Ref<engine::GameObject>> ProvideInstance(
        const std::shared_ptr<IZeltInstanceProvider>& instanceProvider, std::shared_ptr<IZeltLocation> location,
        const ZeltInstantiationParameters& instantiateParameters);

    // --- ready-made and composite operations ---
    // Succeeds with `result` when `errorMsg` is empty, else fails with that message.
    template <class T>
    AsyncOperationHandle<T> CreateCompletedOperation(T result, const std::string& errorMsg) {
        return CreateCompletedOperationInternal<T>(
            std::move(result), errorMsg.empty(),
            errorMsg.empty() ? std::exception_ptr() : std::make_exception_ptr(engine::Exception(errorMsg)));
    }
    AsyncOperationHandle<> CreateCompletedOperation(BoxedValue result, const std::string& errorMsg);
    // The same for an operation whose result type is the runtime type `type`.
    AsyncOperationHandle<> CreateCompletedOperation(BoxedValue result, const engine::TypeInfo* type,
                                                    const std::string& errorMsg);
    template <class T>
    AsyncOperationHandle<T> CreateCompletedOperationWithException(T result, std::exception_ptr exception) {
        bool success = !exception;
        return CreateCompletedOperationInternal<T>(std::move(result), success, std::move(exception));
    }

    template <class T>
    AsyncOperationHandle<T> CreateChainOperation(
        AsyncOperationHandle<> dependentOp,
        std::type_identity_t<std::function<AsyncOperationHandle<T>(AsyncOperationHandle<>)>> callback) {
        auto op = CreateOperation<ChainOperationTypelessDepedency<T>>(nullptr);
        op->Init(std::move(dependentOp), std::move(callback));
        return StartOperation(op, AsyncOperationHandle<>());
    }
    template <class T, class TObjectDependency>
        requires(!std::is_void_v<TObjectDependency>)
    AsyncOperationHandle<T> CreateChainOperation(
        AsyncOperationHandle<TObjectDependency> dependentOp,
        std::type_identity_t<std::function<AsyncOperationHandle<T>(AsyncOperationHandle<TObjectDependency>)>> callback) {
        auto op = CreateOperation<ZeltChainOperation<T, TObjectDependency>>(nullptr);
        op->Init(std::move(dependentOp), std::move(callback));
        return StartOperation(op, AsyncOperationHandle<>());
    }

    // A group over a copy of `operations`; with `releasedCachedOpOnComplete` its destroy
    // action is the cache removal.
    AsyncOperationHandle<GroupResult> CreateGenericGroupOperation(const std::vector<AsyncOperationHandle<>>& operations,
                                                                  bool releasedCachedOpOnComplete = false);

    // --- starting and counting ---
    // Starts an operation of the caller's own class and queues it on the pump; the result is
    // the typed handle for operations of a known result type (ResultT), else a typeless one.
    // The dependency is accepted and not used: operations that must wait, wait in their step.
    template <class Op>
        requires std::derived_from<Op, IZeltAsyncOperation>
    auto StartOperation(std::shared_ptr<Op> operation, AsyncOperationHandle<> dependency) {
        if constexpr (requires { typename Op::ResultT; }) {
            using R = typename Op::ResultT;
            StartOperationTypeless(operation, std::move(dependency));
            return AsyncOperationHandle<R>(std::shared_ptr<ZeltAsyncOperationBase<R>>(std::move(operation)));
        } else {
            return StartOperationTypeless(std::move(operation), std::move(dependency));
        }
    }
    AsyncOperationHandle<> StartOperationTypeless(std::shared_ptr<IZeltAsyncOperation> operation,
                                                  AsyncOperationHandle<> dependency);

    // One more reference.
    void Acquire(const AsyncOperationHandle<>& handle) { handle.Acquire(); }
    // One reference given back, on a copy: the caller's handle stays valid.
    void Release(AsyncOperationHandle<> handle) { handle.Release(); }

    // Provider operations in the cache (diagnostics).
    size_t CachedOperationCount() const { return opId2Op.size(); }

private:
    template <class T>
    AsyncOperationHandle<T> CreateCompletedOperationInternal(T result, bool success, std::exception_ptr exception) {
        auto op = CreateOperation<ZeltCompletedOperation<T>>(nullptr);
        op->Init(std::move(result), success, std::move(exception));
        return StartOperation(op, AsyncOperationHandle<>());
    }
    AsyncOperationHandle<> CreateCompletedOperationInternal(BoxedValue result, const engine::TypeInfo* type,
                                                            bool success, std::exception_ptr exception);

    // One operation object with an optional destroy action; a failure to create it is
    // logged and passed on.
    template <class Op>
    std::shared_ptr<Op> CreateOperation(const IZeltAsyncOperation::DestroyAction* onDestroy) {
        std::shared_ptr<Op> op;
        try {
            op = std::make_shared<Op>();
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
            throw;
        }
        if (onDestroy) op->OnDestroy(*onDestroy);
        return op;
    }

    void ReleaseOpCached(IZeltAsyncOperation& operation);

    ListWithEvents<std::shared_ptr<ZeltProvider>> m_ResourceProviders;
    std::unordered_map<std::string, std::string> localId2OpId;
    std::unordered_map<std::string, std::string> opId2LocalId;
    std::unordered_map<std::string, std::shared_ptr<IZeltAsyncOperation>> opId2Op;
    std::unordered_map<const IZeltAsyncOperation*, std::string> op2OpId;
    IZeltAsyncOperation::DestroyAction m_ReleaseOpCached;
    std::unordered_map<int32_t, std::shared_ptr<ZeltProvider>> m_providerMap;
    std::shared_ptr<ZeltDatabase> m_Database;
    // Operations may outlive the manager; their cache-removal action checks this first.
    std::shared_ptr<ZeltManager*> m_Self;
};

template <class T>
AsyncOperationHandle<IList<T>> ZeltManager::ProvideResources(IList<std::shared_ptr<IZeltLocation>> locations,
                                                            bool releaseDependenciesOnFailure,
                                                            std::function<void(T)> callback) {
    if (!locations) return CreateCompletedOperation<IList<T>>(nullptr, "Null Location");
    OperationTypeRegistry::Register<T>();
    std::function<void(AsyncOperationHandle<>)> wrapped;
    if (callback)
        wrapped = [callback = std::move(callback)](AsyncOperationHandle<> member) {
            callback(member.Result().template As<T>());
        };
    AsyncOperationHandle<GroupResult> group = ProvideResourceGroup(*locations, &ResultTypeOf<T>(), wrapped);
    auto collect = [this, releaseDependenciesOnFailure](AsyncOperationHandle<> groupHandle) {
        auto members = groupHandle.Result().template As<GroupResult>();
        auto list = MakeList<T>();
        if (groupHandle.Status() == ZeltAsyncOperationStatus::Succeeded) {
            for (auto& m : *members) list->push_back(m.Result().template As<T>());
            return CreateCompletedOperation<IList<T>>(list, "");
        }
        bool partialSuccess = false;
        if (!releaseDependenciesOnFailure) {
            for (auto& m : *members) {
                if (m.Status() == ZeltAsyncOperationStatus::Succeeded) {
                    list->push_back(m.Result().template As<T>());
                    partialSuccess = true;
                } else {
                    list->push_back(T{});
                }
            }
        }
        auto ex = std::make_exception_ptr(engine::Exception(
            partialSuccess
                ? "Partial success in ProvideResources.  Some items failed to load. See earlier logs for more info."
                : "ProvideResources failed",
            {}, groupHandle.OperationException()));
        return CreateCompletedOperationWithException<IList<T>>(partialSuccess ? list : nullptr, ex);
    };
    AsyncOperationHandle<IList<T>> chain = CreateChainOperation<IList<T>>(AsyncOperationHandle<>(group), collect);
    group.Release();
    return chain;
}

}  // namespace assets
