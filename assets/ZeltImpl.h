/*
 * Turns keys into operation handles: the templated loads ask the registered locators for
 * locations, pass these to the resource manager and subscribe tracking to the handle that comes
 * back. A key load that finds nothing still returns a handle, already completed with a
 * ZeltInvalidKeyException, so the caller learns of a bad key from the handle and not from a throw.
 * The map from result to handle lets Release accept a plain result, by finding the handle under
 * the boxed value. The callbacks set up in the templates reach the object through a weak pointer
 * and do nothing once that has expired.
 */
#pragma once
// What the facade forwards to: the resource manager, the registered locators, the scene and
// instance providers, the initialization handle and the tracking of what requests produced.
// Every request made before the initialization has finished is chained behind it and made
// again once it is done. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assets/IList.h"
#include "assets/IZeltInstanceProvider.h"
#include "assets/IZeltLocation.h"
#include "assets/IZeltLocator.h"
#include "assets/IZeltSceneProvider.h"
#include "assets/MergeMode.h"
#include "assets/RequestKey.h"
#include "assets/UnloadSceneOptions.h"
#include "assets/ZeltInstantiationParameters.h"
#include "assets/ZeltInvalidKeyException.h"
#include "assets/ZeltManager.h"
#include "assets/ZeltSceneInstance.h"
#include "assets/database/ZeltLocatorInfo.h"
#include "assets/operations/AsyncOperationHandle.h"
#include "assets/operations/BoxedValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace assets {

namespace detail {
// The type a key lookup asks the locators for: arrays (std::vector<E>) and lists (IList<E>)
// look up their element type.
template <class T>
struct LookupElement {
    using type = T;
};
// Removes one layer only: a std::vector<std::vector<int>> is looked up as std::vector<int>, not as
// int.
template <class E>
struct LookupElement<std::vector<E>> {
    using type = E;
};
// Matches a vector held through a shared pointer, which would otherwise fall to the general
// template and be looked up as the pointer type itself.
template <class E>
struct LookupElement<std::shared_ptr<std::vector<E>>> {
    using type = E;
};
}  // namespace detail

// Used by LoadAssetAsync, where T may itself be a collection. The LoadAssetsAsync templates pass
// ResultTypeOf<T>() instead, because there T is already the element and the result is IList<T>.
template <class T>
const engine::TypeInfo& LookupTypeOf() {
    return ResultTypeOf<typename detail::LookupElement<T>::type>();
}

// Two kinds of state live here: m_ResourceLocators answers which locations a key has, while
// m_resultToHandle and m_SceneInstances remember handles already given out. The inline and
// templated members use them without a lock, which is why calls must stay on one thread.
class ZeltImpl {
public:
    using LocationList = IList<std::shared_ptr<IZeltLocation>>;
    using SceneObject = engine::Ref<engine::GameObject>;
    using InitializationHandle = AsyncOperationHandle<std::shared_ptr<IZeltLocator>>;
    using HandleAction = std::function<void(AsyncOperationHandle<>)>;

    ZeltImpl();
    ~ZeltImpl();
    // Callbacks find this object through the raw pointer kept in m_Self, so its address must stay
    // the same for its whole life. Deleting the copy operations also keeps the compiler from
    // declaring implicit moves.
    ZeltImpl(const ZeltImpl&) = delete;
    ZeltImpl& operator=(const ZeltImpl&) = delete;

    // --- properties ---
    // Created on first read.
    ZeltManager& ResourceManager();
    // Returns a reference to the member, not a copy. A caller that holds on to the reference sees
    // a later SetInstanceProvider, and must copy the shared_ptr to keep the present provider alive
    // past that.
    const std::shared_ptr<IZeltInstanceProvider>& InstanceProvider() const { return m_InstanceProvider; }
    void SetInstanceProvider(std::shared_ptr<IZeltInstanceProvider> provider) {
        m_InstanceProvider = std::move(provider);
    }
    const std::shared_ptr<IZeltSceneProvider>& SceneProvider() const { return m_SceneProvider; }
    void SetSceneProvider(std::shared_ptr<IZeltSceneProvider> provider) {
        m_SceneProvider = std::move(provider);
    }
    int32_t CatalogRequestsTimeout() const { return m_CatalogRequestsTimeout; }
    void SetCatalogRequestsTimeout(int32_t timeout) { m_CatalogRequestsTimeout = timeout; }
    // The registered locators, in registration order.
    std::vector<std::shared_ptr<IZeltLocator>> ResourceLocators() const;
    // Counts the handles in m_SceneInstances, not the scenes the engine has loaded. The two can
    // differ: Release empties the set for the last loaded scene before it asks for the unload.
    int SceneOperationCount() const { return int(m_SceneInstances.size()); }
    const InitializationHandle& InitializationOperation() const { return m_InitializationOperation; }
    // True while requests must wait for the initialization: before it started, or while it runs.
    bool ShouldChainRequest() const;
    // What a chained request waits for (starting the initialization when it has not started).
    AsyncOperationHandle<> ChainOperation();

    // --- locator registry ---
    void AddResourceLocator(std::shared_ptr<IZeltLocator> locator,
                            std::optional<std::string> localCatalogHash = std::nullopt,
                            std::shared_ptr<IZeltLocation> remoteCatalogLocation = nullptr);
    // Removes every record of that locator.
    void RemoveResourceLocator(const std::shared_ptr<IZeltLocator>& locator);
    void ClearResourceLocators();

    // --- location equality, used to merge the lookups of several keys ---
    // Same object, or the same concrete class with equal InternalId and ProviderId.
    static bool Equals(const IZeltLocation* x, const IZeltLocation* y);
    // 137 × hash(InternalId) + hash(ProviderId), wrapping (absent parts hash to 0).
    static int32_t GetHashCode(const IZeltLocation* location);

    // --- initialization ---
    InitializationHandle InitializeAsync(std::optional<std::string> runtimeDataPath,
                                         std::optional<std::string> providerSuffix, bool autoReleaseHandle);
    InitializationHandle InitializeAsync(bool autoReleaseHandle);
    AsyncOperationHandle<std::shared_ptr<IZeltLocator>> LoadContentCatalogAsync(
        std::string catalogPath, bool autoReleaseHandle, std::optional<std::string> providerSuffix);

    // --- lookups ---
    static KeyObject EvaluateKey(const RequestKey& key) { return key.Key(); }
    // The locations of one key, from every locator that knows it; true when there is one.
    bool GetResourceLocations(const RequestKey& key, const engine::TypeInfo* type, LocationList& locations);
    // The locations of several keys merged by `merge`; true when there is one.
    bool GetResourceLocations(const std::vector<RequestKey>& keys, const engine::TypeInfo* type,
                              MergeMode merge, LocationList& locations);
    // Never fail: an unknown key gives an empty list.
    AsyncOperationHandle<LocationList> LoadResourceLocationsAsync(const std::vector<RequestKey>& keys,
                                                                  MergeMode mode,
                                                                  const engine::TypeInfo* type);
    AsyncOperationHandle<LocationList> LoadResourceLocationsAsync(const RequestKey& key,
                                                                  const engine::TypeInfo* type);

    // --- loads ---
    template <class T>
    AsyncOperationHandle<T> LoadAssetAsync(std::shared_ptr<IZeltLocation> location);
    template <class T>
    AsyncOperationHandle<T> LoadAssetAsync(const RequestKey& key);
    template <class T>
    AsyncOperationHandle<IList<T>> LoadAssetsAsync(LocationList locations, std::function<void(T)> callback,
                                                   bool releaseDependenciesOnFailure);
    template <class T>
    AsyncOperationHandle<IList<T>> LoadAssetsAsync(const RequestKey& key, std::function<void(T)> callback,
                                                   bool releaseDependenciesOnFailure);
    template <class T>
    AsyncOperationHandle<IList<T>> LoadAssetsAsync(const std::vector<RequestKey>& keys,
                                                   std::function<void(T)> callback, MergeMode mode,
                                                   bool releaseDependenciesOnFailure);

    // --- releases ---
    // Gives the reference of a tracked result's handle back; an untracked object is an error log.
    template <class T>
    void Release(T obj);
    // Releasing a scene load also unloads the scene.
    template <class T>
    void Release(AsyncOperationHandle<T> handle);
    // Overload resolution prefers this non-template for an untyped handle, even one that came from
    // a scene load, so the scene branch of the typed Release is not entered on this path. Release
    // by result also ends here, since the map stores untyped handles.
    void Release(AsyncOperationHandle<> handle) { handle.Release(); }
    // False for an absent or untracked instance.
    bool ReleaseInstance(engine::GameObject* instance);

    // --- instantiation ---
    AsyncOperationHandle<SceneObject> InstantiateAsync(std::shared_ptr<IZeltLocation> location,
                                                       engine::GameObject* parent,
                                                       bool instantiateInWorldSpace, bool trackHandle);
    AsyncOperationHandle<SceneObject> InstantiateAsync(std::shared_ptr<IZeltLocation> location,
                                                       engine::Vector3 position, engine::Quaternion rotation,
                                                       engine::GameObject* parent, bool trackHandle);
    AsyncOperationHandle<SceneObject> InstantiateAsync(
        std::shared_ptr<IZeltLocation> location, const ZeltInstantiationParameters& instantiateParameters,
        bool trackHandle);
    AsyncOperationHandle<SceneObject> InstantiateAsync(const RequestKey& key, engine::GameObject* parent,
                                                       bool instantiateInWorldSpace, bool trackHandle);
    AsyncOperationHandle<SceneObject> InstantiateAsync(const RequestKey& key, engine::Vector3 position,
                                                       engine::Quaternion rotation,
                                                       engine::GameObject* parent, bool trackHandle);
    AsyncOperationHandle<SceneObject> InstantiateAsync(
        const RequestKey& key, const ZeltInstantiationParameters& instantiateParameters, bool trackHandle);

    // --- scenes ---
    AsyncOperationHandle<ZeltSceneInstance> LoadSceneAsync(const RequestKey& key,
                                                           engine::LoadSceneMode loadMode,
                                                           bool activateOnLoad, int32_t priority,
                                                           bool trackHandle);
    AsyncOperationHandle<ZeltSceneInstance> LoadSceneAsync(std::shared_ptr<IZeltLocation> location,
                                                           engine::LoadSceneMode loadMode,
                                                           bool activateOnLoad, int32_t priority,
                                                           bool trackHandle);
    AsyncOperationHandle<ZeltSceneInstance> UnloadSceneAsync(const ZeltSceneInstance& scene,
                                                             UnloadSceneOptions unloadOptions,
                                                             bool autoReleaseHandle);
    AsyncOperationHandle<ZeltSceneInstance> UnloadSceneAsync(const AsyncOperationHandle<>& handle,
                                                             UnloadSceneOptions unloadOptions,
                                                             bool autoReleaseHandle);
    AsyncOperationHandle<ZeltSceneInstance> UnloadSceneAsync(
        const AsyncOperationHandle<ZeltSceneInstance>& handle, UnloadSceneOptions unloadOptions,
        bool autoReleaseHandle);

    // --- catalogs and downloads: nothing is downloaded in this system ---
    // Everything is in the engine's resource store, so these operations have nothing to
    // measure, fetch or clear; they answer with fixed results instead.
    // The size every download-size request reports: a recognisable placeholder, not a
    // measured size (callers compare against it, so it never changes).
    static constexpr int64_t FixedDownloadSize = 114514;
    // Clearing a cache that does not exist always succeeds.
    static constexpr bool CacheCleared = true;
    AsyncOperationHandle<int64_t> GetDownloadSizeAsync(const RequestKey& key);
    AsyncOperationHandle<int64_t> GetDownloadSizeAsync(const std::vector<RequestKey>& keys);
    AsyncOperationHandle<> DownloadDependenciesAsync(const RequestKey& key, bool autoReleaseHandle);
    AsyncOperationHandle<> DownloadDependenciesAsync(LocationList locations, bool autoReleaseHandle);
    AsyncOperationHandle<> DownloadDependenciesAsync(const std::vector<RequestKey>& keys, MergeMode mode,
                                                     bool autoReleaseHandle);
    AsyncOperationHandle<bool> ClearDependencyCacheAsync(const RequestKey& key, bool autoReleaseHandle);
    AsyncOperationHandle<bool> ClearDependencyCacheAsync(LocationList locations, bool autoReleaseHandle);
    AsyncOperationHandle<bool> ClearDependencyCacheAsync(const std::vector<RequestKey>& keys,
                                                         bool autoReleaseHandle);
    AsyncOperationHandle<IList<std::string>> CheckForCatalogUpdates(bool autoReleaseHandle);
    AsyncOperationHandle<IList<std::shared_ptr<IZeltLocator>>> UpdateCatalogs(IList<std::string> catalogs,
                                                                              bool autoReleaseHandle,
                                                                              bool autoCleanBundleCache);
    AsyncOperationHandle<bool> CleanBundleCache(IList<std::string> catalogsIds);

    // Results whose handles are tracked (diagnostics and tests).
    size_t TrackedResultCount() const { return m_resultToHandle.size(); }
    // Compares by the boxed value, so the caller has to box the result the same way Release does,
    // with BoxedValue::From.
    bool IsTracked(const BoxedValue& result) const { return m_resultToHandle.contains(result); }

private:
    using Self = std::weak_ptr<ZeltImpl*>;

    // Subscribes the tracking of results to a handle's completion (scene loads their own).
    void TrackHandle(const AsyncOperationHandle<>& handle);
    void TrackSceneHandle(const AsyncOperationHandle<>& handle);
    void OnHandleCompleted(AsyncOperationHandle<> handle);
    void OnSceneHandleCompleted(AsyncOperationHandle<> handle);
    void OnHandleDestroyed(AsyncOperationHandle<> handle);

    template <class T>
    void AutoReleaseHandleOnCompletion(const AsyncOperationHandle<T>& handle);
    void AutoReleaseHandleOnCompletion(const AsyncOperationHandle<>& handle);

    // What a chained request's handle gets, as the unchained request would give its own.
    enum class ChainFollow { None, Track, TrackScene, AutoRelease };
    // These two helpers turn the bool arguments of a request into the follow-up for its chain.
    // With false they give None, for which ChainBehindInitialization subscribes nothing and the
    // chain's handle is left entirely to the caller.
    static ChainFollow TrackIf(bool track) { return track ? ChainFollow::Track : ChainFollow::None; }
    static ChainFollow AutoReleaseIf(bool release) {
        return release ? ChainFollow::AutoRelease : ChainFollow::None;
    }

    // The chained form of a request, for while ShouldChainRequest holds: waits for the
    // initialization, then `repeat` makes the request again; `follow` is applied to the chain.
    template <class T, class F>
    AsyncOperationHandle<T> ChainBehindInitialization(ChainFollow follow, F repeat);

    AsyncOperationHandle<ZeltSceneInstance> InternalUnloadScene(
        const AsyncOperationHandle<ZeltSceneInstance>& handle, UnloadSceneOptions unloadOptions,
        bool autoReleaseHandle);
    AsyncOperationHandle<IList<AsyncOperationHandle<>>> CompletedDownload(bool autoReleaseHandle);
    AsyncOperationHandle<bool> CompletedCacheClear(bool autoReleaseHandle);

    // The result is stored beside the exception, and the load templates pass T{} or a null list
    // for it. They return this handle without calling TrackHandle, so an immediate key failure
    // gets no tracking subscription; when the request was chained, the chain around it still has
    // one.
    template <class T>
    AsyncOperationHandle<T> FailedKey(T result, std::exception_ptr exception) {
        return ResourceManager().CreateCompletedOperationWithException<T>(std::move(result),
                                                                          std::move(exception));
    }

    bool hasStartedInitialization = false;
    InitializationHandle m_InitializationOperation;
    // Holds at most one handle for each distinct result, so two operations that complete with
    // equal results have a single entry between them.
    std::unordered_map<BoxedValue, AsyncOperationHandle<>> m_resultToHandle;
    // A set, so adding the same handle twice still counts as one scene operation.
    std::unordered_set<AsyncOperationHandle<>> m_SceneInstances;
    // Null until ResourceManager() is first called, so code in this class should use that accessor
    // and not this member.
    std::unique_ptr<ZeltManager> m_ResourceManager;
    std::shared_ptr<IZeltInstanceProvider> m_InstanceProvider;
    std::shared_ptr<IZeltSceneProvider> m_SceneProvider;
    int32_t m_CatalogRequestsTimeout = 0;
    // The order matters: LoadAssetAsync walks it from the front and stops at the first usable
    // location, so an earlier locator takes precedence over a later one for the same key.
    std::vector<ZeltLocatorInfo> m_ResourceLocators;
    HandleAction m_OnHandleCompleteAction;
    HandleAction m_OnSceneHandleCompleteAction;
    HandleAction m_OnHandleDestroyedAction;
    // Callbacks left on operations check this first: operations may outlive the facade.
    std::shared_ptr<ZeltImpl*> m_Self;
};

// ------------------------------------------------------------------ templates

template <class T, class F>
AsyncOperationHandle<T> ZeltImpl::ChainBehindInitialization(ChainFollow follow, F repeat) {
    // The lambda below takes this weak pointer and not `this`, because the dependency may complete
    // after the object is gone. A strong pointer in the lambda would keep the pointer cell alive
    // and defeat the check.
    Self self = m_Self;
    AsyncOperationHandle<> dependency = ChainOperation();
    AsyncOperationHandle<T> chain = ResourceManager().template CreateChainOperation<T>(
        dependency, [self, repeat = std::move(repeat)](AsyncOperationHandle<>) -> AsyncOperationHandle<T> {
            // The lock holds only the cell with the pointer, not the ZeltImpl itself, so it tests
            // for the object's existence and does not extend its life.
            auto alive = self.lock();
            // With the object gone the chain is given a default-constructed handle, and no lookup
            // or load is started.
            if (!alive) return {};
            // Runs the whole request again, not just its second half, so the key is looked up
            // among the locators registered by now. The repeated call tests ShouldChainRequest
            // anew; it must be false by then, or the request is chained once more.
            return repeat(**alive);
        });
    // The follow-up goes on the chain because that is the handle the caller receives. The repeated
    // request deals with its own inner handle separately: a chained LoadAssetAsync that finds its
    // key calls TrackHandle twice, once on the chain and once on the inner load.
    switch (follow) {
        case ChainFollow::None:
            break;
        case ChainFollow::Track:
            TrackHandle(chain);
            break;
        case ChainFollow::TrackScene:
            TrackSceneHandle(chain);
            break;
        case ChainFollow::AutoRelease:
            AutoReleaseHandleOnCompletion(chain);
            break;
    }
    return chain;
}

template <class T>
void ZeltImpl::AutoReleaseHandleOnCompletion(const AsyncOperationHandle<T>& handle) {
    // Gives back the reference the caller would otherwise have to release, so a caller that asked
    // for automatic release must not release the handle again. The callback goes through Release
    // and not straight to the resource manager, so for a ZeltSceneInstance handle the scene branch
    // there applies as well.
    Self self = m_Self;
    handle.Completed() += [self](AsyncOperationHandle<T> done) {
        if (auto alive = self.lock()) (*alive)->Release(done);
    };
}

template <class T>
AsyncOperationHandle<T> ZeltImpl::LoadAssetAsync(std::shared_ptr<IZeltLocation> location) {
    // Does not test ShouldChainRequest: the location is already resolved and no locator is needed,
    // so the load starts at once even while initialization is running. Nor does it check for a
    // provider first, as the key overload does.
    auto handle = ResourceManager().template ProvideResource<T>(std::move(location));
    TrackHandle(handle);
    return handle;
}

template <class T>
AsyncOperationHandle<T> ZeltImpl::LoadAssetAsync(const RequestKey& key) {
    // The key is captured by value because the chain runs after this call has returned, when the
    // caller's reference may no longer be valid.
    if (ShouldChainRequest())
        return ChainBehindInitialization<T>(ChainFollow::Track,
                                            [key](ZeltImpl& impl) { return impl.LoadAssetAsync<T>(key); });
    KeyObject k = EvaluateKey(key);
    // Locators are asked for the element type, while the provider check and the load below use T
    // itself. For T = std::vector<int> the lookup asks for int, but the provider must be able to
    // produce std::vector<int>.
    const engine::TypeInfo& lookupType = LookupTypeOf<T>();
    for (const ZeltLocatorInfo& info : m_ResourceLocators) {
        // Declared inside the loop so that each locator starts from an empty list and nothing
        // found by the previous one is carried over.
        LocationList locations;
        // A locator can miss in two ways, by returning false or by leaving the list null. Both
        // move on to the next locator, and the null test also protects the dereference below.
        if (!info.Locator()->Locate(k, &lookupType, locations) || !locations) continue;
        for (const auto& location : *locations) {
            // A known location is not enough; some provider must handle T for it. If the first
            // locator gives two locations without a provider and the second gives one that has a
            // provider, the second locator's location is loaded.
            if (!ResourceManager().GetResourceProvider(&ResultTypeOf<T>(), location.get())) continue;
            auto handle = ResourceManager().template ProvideResource<T>(location);
            TrackHandle(handle);
            // The first match is final. If that load fails later, the failure shows on its handle
            // and the remaining locations are not tried.
            return handle;
        }
    }
    // Reached both when no locator knows the key and when locations exist but none has a provider
    // for T. The exception carries the lookup type, so for a collection it names the element and
    // not T.
    return FailedKey<T>(
        T{}, std::make_exception_ptr(ZeltInvalidKeyException(BoxedValue::From(k), &lookupType, this)));
}

template <class T>
AsyncOperationHandle<IList<T>> ZeltImpl::LoadAssetsAsync(LocationList locations,
                                                         std::function<void(T)> callback,
                                                         bool releaseDependenciesOnFailure) {
    // Both key overloads end in this one once they have their locations, so tracking is subscribed
    // here and they must not do it again. Like the single load by location, it does not wait for
    // initialization.
    auto handle = ResourceManager().template ProvideResources<T>(
        std::move(locations), releaseDependenciesOnFailure, std::move(callback));
    TrackHandle(handle);
    return handle;
}

template <class T>
AsyncOperationHandle<IList<T>> ZeltImpl::LoadAssetsAsync(const RequestKey& key,
                                                         std::function<void(T)> callback,
                                                         bool releaseDependenciesOnFailure) {
    // Tested before the lookup, since locators that initialization has yet to register would make
    // a valid key look unknown.
    if (ShouldChainRequest())
        return ChainBehindInitialization<IList<T>>(
            ChainFollow::Track, [key, callback, releaseDependenciesOnFailure](ZeltImpl& impl) {
                return impl.LoadAssetsAsync<T>(key, callback, releaseDependenciesOnFailure);
            });
    LocationList locations;
    // Unlike LoadAssetAsync, which takes one location, this passes on the whole list that was
    // found and does not check for providers itself.
    if (!GetResourceLocations(key, &ResultTypeOf<T>(), locations))
        return FailedKey<IList<T>>(
            nullptr, std::make_exception_ptr(ZeltInvalidKeyException(BoxedValue::From(EvaluateKey(key)),
                                                                     &ResultTypeOf<T>(), this)));
    return LoadAssetsAsync<T>(std::move(locations), std::move(callback), releaseDependenciesOnFailure);
}

template <class T>
AsyncOperationHandle<IList<T>> ZeltImpl::LoadAssetsAsync(const std::vector<RequestKey>& keys,
                                                         std::function<void(T)> callback, MergeMode mode,
                                                         bool releaseDependenciesOnFailure) {
    // Keys, callback and merge mode are copied into the lambda, as the vector is only a reference
    // here. The lambda is not mutable, so the repeated request gets a copy of the callback and the
    // captured one stays intact.
    if (ShouldChainRequest())
        return ChainBehindInitialization<IList<T>>(
            ChainFollow::Track, [keys, callback, mode, releaseDependenciesOnFailure](ZeltImpl& impl) {
                return impl.LoadAssetsAsync<T>(keys, callback, mode, releaseDependenciesOnFailure);
            });
    LocationList locations;
    // The keys succeed or fail as a group: what counts is whether the merged list has a location,
    // not whether each key has one.
    if (!GetResourceLocations(keys, &ResultTypeOf<T>(), mode, locations)) {
        std::vector<KeyObject> evaluated;
        // The keys are evaluated for the exception only, so a successful load skips this work.
        // Three requested keys give three entries in the same order, duplicates included; the
        // exception also carries the merge mode but does not single out one key.
        for (const RequestKey& k : keys) evaluated.push_back(EvaluateKey(k));
        return FailedKey<IList<T>>(
            nullptr, std::make_exception_ptr(ZeltInvalidKeyException(BoxedValue::From(std::move(evaluated)),
                                                                     &ResultTypeOf<T>(), mode, this)));
    }
    return LoadAssetsAsync<T>(std::move(locations), std::move(callback), releaseDependenciesOnFailure);
}

template <class T>
void ZeltImpl::Release(T obj) {
    // The object is boxed because the map is keyed by BoxedValue, whatever T is. It is moved in,
    // so obj must not be used after this line.
    BoxedValue key = BoxedValue::From(std::move(obj));
    // An empty value returns silently, whereas a real object that is not in the map gets the error
    // log below.
    if (!key.HasValue()) return;
    auto found = m_resultToHandle.find(key);
    if (found == m_resultToHandle.end()) {
        engine::Log::Error(
            "ZeltAssets.Release was called on an object that ZeltAssets was not previously aware of.  Thus "
            "nothing is "
            "being released");
        return;
    }
    // Works on a copy of the handle, so the call does not depend on the map entry or the iterator
    // staying valid while it runs. The entry is not erased here.
    Release(AsyncOperationHandle<>(found->second));
}

template <class T>
void ZeltImpl::Release(AsyncOperationHandle<T> handle) {
    // Has to be if constexpr: for other result types the branch is discarded, and it would not
    // compile there because Scene() is called on the result.
    if constexpr (std::is_same_v<T, ZeltSceneInstance>) {
        engine::Scene* scene = handle.Result().Scene();
        // Empties the set only when this handle is its sole member and its scene is loaded.
        // Releasing the only scene takes SceneOperationCount from 1 to 0 before the unload is
        // requested; with two tracked scenes the set is left alone here.
        if (scene && scene->isLoaded() && m_SceneInstances.size() == 1 &&
            m_SceneInstances.contains(AsyncOperationHandle<>(handle)))
            m_SceneInstances.clear();
        // Requested while this handle still holds its reference, which is given back only by the
        // last statement; swapping the two would pass on a handle that has already been released.
        // The handle of the unload itself is dropped here, so true asks for its automatic release.
        UnloadSceneAsync(handle, UnloadSceneOptions::None, true);
    }
    ResourceManager().Release(handle);
}

}  // namespace assets
