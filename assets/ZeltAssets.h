/*
 * Gives callers static functions that fill in default arguments and forward to the implementation
 * object behind Instance(). Install() has to come first, because Instance() throws until it has
 * run. From there a request travels into ZeltImpl, which answers with a handle directly or chains
 * the work behind the initialization. The caller gives a handle back through Release, unless an
 * autoReleaseHandle argument hands that step to the implementation. The templates near the end are
 * synonyms that forward to the functions above them.
 */
#pragma once
// The package's entry point. Every call goes to the one ZeltImpl, created on first use.
// The package starts itself after the engine's first scene has loaded; a request made
// before that, or while the initialization runs, waits behind it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/ZeltImpl.h"

namespace assets {

// Has no data members of its own: the installed flag and the implementation sit in a PackageState
// taken from engine::EngineServices::Current(), so the services current at the time of a call
// decide which state it sees.
class ZeltAssets {
public:
    using LocationList = ZeltImpl::LocationList;
    using SceneObject = ZeltImpl::SceneObject;
    using InitializationHandle = ZeltImpl::InitializationHandle;

    // The implementation, created on first use.
    static ZeltImpl& Instance();

    // --- properties ---
    static ZeltManager& ResourceManager() { return Instance().ResourceManager(); }
    // Returns a reference, not a copy. Copy the pointer to keep the provider beyond Shutdown(),
    // which destroys the implementation.
    static const std::shared_ptr<IZeltInstanceProvider>& InstanceProvider() {
        return Instance().InstanceProvider();
    }
    // A snapshot in registration order: changing the returned vector does not change the registry,
    // and locators added later do not appear in it.
    static std::vector<std::shared_ptr<IZeltLocator>> ResourceLocators() {
        return Instance().ResourceLocators();
    }
    // Always an invalid handle (which reads as done); the facade does not expose the
    // initialization's own handle.
    static InitializationHandle InitializationOperation() { return {}; }

    // --- initialization and catalogs ---
    static InitializationHandle InitializeAsync() { return InitializeAsync(false); }
    // The first call starts the initialization. Later calls get the same handle while it is valid,
    // and afterwards a completed operation that carries the first registered locator, or null when
    // there is none.
    static InitializationHandle InitializeAsync(bool autoReleaseHandle) {
        return Instance().InitializeAsync(std::nullopt, std::nullopt, autoReleaseHandle);
    }
    // A std::nullopt as second argument selects this form, because it converts to the optional but
    // not to bool. StartAfterFirstScene relies on that. The false it passes on leaves the release
    // to the caller.
    static AsyncOperationHandle<std::shared_ptr<IZeltLocator>> LoadContentCatalogAsync(
        std::string catalogPath, std::optional<std::string> providerSuffix = std::nullopt) {
        return LoadContentCatalogAsync(std::move(catalogPath), false, std::move(providerSuffix));
    }
    // When the initialization has not started yet, this request starts it. The implementation then
    // completes the request with a null locator, so test the handle's state rather than the
    // locator.
    static AsyncOperationHandle<std::shared_ptr<IZeltLocator>> LoadContentCatalogAsync(
        std::string catalogPath, bool autoReleaseHandle,
        std::optional<std::string> providerSuffix = std::nullopt) {
        return Instance().LoadContentCatalogAsync(std::move(catalogPath), autoReleaseHandle,
                                                  std::move(providerSuffix));
    }
    // Does not wait for the initialization, unlike the key lookups: the implementation answers at
    // once with an empty list.
    static AsyncOperationHandle<IList<std::string>> CheckForCatalogUpdates(bool autoReleaseHandle = true) {
        return Instance().CheckForCatalogUpdates(autoReleaseHandle);
    }
    // Answers with an empty, non-null list whether `catalogs` is null, empty or filled, and like
    // CheckForCatalogUpdates does not wait for the initialization.
    static AsyncOperationHandle<IList<std::shared_ptr<IZeltLocator>>> UpdateCatalogs(
        IList<std::string> catalogs = nullptr, bool autoReleaseHandle = true,
        bool autoCleanBundleCache = false) {
        return Instance().UpdateCatalogs(std::move(catalogs), autoReleaseHandle, autoCleanBundleCache);
    }
    // The result is one fixed value that does not depend on the ids, so null and a filled list
    // give the same answer.
    static AsyncOperationHandle<bool> CleanBundleCache(IList<std::string> catalogsIds = nullptr) {
        return Instance().CleanBundleCache(std::move(catalogsIds));
    }

    // --- locations ---
    static AsyncOperationHandle<LocationList> LoadResourceLocationsAsync(
        const std::vector<RequestKey>& keys, MergeMode mode, const engine::TypeInfo* type = nullptr) {
        // `mode` decides how the keys' lists combine. If the first key finds A and B and the
        // second finds B and C, UseFirst gives A, B; Union gives A, B, C; Intersection gives B.
        return Instance().LoadResourceLocationsAsync(keys, mode, type);
    }
    // One key needs no merge mode: when several locators know it, their answers are joined and
    // each location object appears once.
    static AsyncOperationHandle<LocationList> LoadResourceLocationsAsync(
        const RequestKey& key, const engine::TypeInfo* type = nullptr) {
        return Instance().LoadResourceLocationsAsync(key, type);
    }

    // --- loads ---
    template <class T>
    static AsyncOperationHandle<T> LoadAssetAsync(const RequestKey& key) {
        // T appears only in the return type, so the caller has to write it out:
        // LoadAssetAsync<T>(key).
        return Instance().LoadAssetAsync<T>(key);
    }
    // Takes a location that is already known, for example one from the list
    // LoadResourceLocationsAsync completes with.
    template <class T>
    static AsyncOperationHandle<T> LoadAssetAsync(std::shared_ptr<IZeltLocation> location) {
        return Instance().LoadAssetAsync<T>(std::move(location));
    }
    // T has to be written out when the callback is a lambda: a lambda is not a std::function, so T
    // cannot be deduced from it, but with T given it converts.
    template <class T>
    static AsyncOperationHandle<IList<T>> LoadAssetsAsync(LocationList locations,
                                                          std::function<void(T)> callback,
                                                          bool releaseDependenciesOnFailure = true) {
        return Instance().LoadAssetsAsync<T>(std::move(locations), std::move(callback),
                                             releaseDependenciesOnFailure);
    }
    template <class T>
    static AsyncOperationHandle<IList<T>> LoadAssetsAsync(const RequestKey& key,
                                                          std::function<void(T)> callback,
                                                          bool releaseDependenciesOnFailure = true) {
        return Instance().LoadAssetsAsync<T>(key, std::move(callback), releaseDependenciesOnFailure);
    }
    // `mode` has no default, so a caller with several keys must choose how their locations
    // combine. MergeMode is a scoped enumeration, so a bool meant for the last parameter cannot
    // slip into its place.
    template <class T>
    static AsyncOperationHandle<IList<T>> LoadAssetsAsync(const std::vector<RequestKey>& keys,
                                                          std::function<void(T)> callback, MergeMode mode,
                                                          bool releaseDependenciesOnFailure = true) {
        return Instance().LoadAssetsAsync<T>(keys, std::move(callback), mode, releaseDependenciesOnFailure);
    }

    // --- releases ---
    template <class T>
    static void Release(T obj) {
        // Receives values that are not handles. A handle argument goes to one of the two overloads
        // below, which are the better match.
        Instance().Release(std::move(obj));
    }
    // More specialized than the form taking a plain T, so overload resolution prefers it for a
    // typed handle.
    template <class T>
    static void Release(AsyncOperationHandle<T> handle) {
        Instance().Release(std::move(handle));
    }
    // Not a template, so it wins over both templates when the argument is exactly the untyped
    // handle.
    static void Release(AsyncOperationHandle<> handle) { Instance().Release(std::move(handle)); }
    // False for null and for an object without a tracked handle, such as one instantiated with
    // trackHandle false. Release such an object through its handle instead.
    static bool ReleaseInstance(engine::GameObject* instance) { return Instance().ReleaseInstance(instance); }
    // The true is constant and says nothing about the handle. The form taking an object is the one
    // that can answer false.
    static bool ReleaseInstance(AsyncOperationHandle<> handle) {
        Instance().Release(std::move(handle));
        return true;
    }
    // A typed instantiation handle matches this form exactly, so it stays typed on its way into
    // Release instead of being converted.
    static bool ReleaseInstance(AsyncOperationHandle<SceneObject> handle) {
        Instance().Release(std::move(handle));
        return true;
    }

    // --- instantiation ---
    static AsyncOperationHandle<SceneObject> InstantiateAsync(std::shared_ptr<IZeltLocation> location,
                                                              engine::GameObject* parent = nullptr,
                                                              bool instantiateInWorldSpace = false,
                                                              bool trackHandle = true) {
        // With trackHandle false the new object is not recorded under its handle, so
        // ReleaseInstance(GameObject*) cannot find it and the caller has to keep the handle.
        return Instance().InstantiateAsync(std::move(location), parent, instantiateInWorldSpace, trackHandle);
    }
    static AsyncOperationHandle<SceneObject> InstantiateAsync(std::shared_ptr<IZeltLocation> location,
                                                              engine::Vector3 position,
                                                              engine::Quaternion rotation,
                                                              engine::GameObject* parent = nullptr,
                                                              bool trackHandle = true) {
        return Instance().InstantiateAsync(std::move(location), position, rotation, parent, trackHandle);
    }
    // The parent form and the position form both end up here: the implementation packs their
    // arguments into a ZeltInstantiationParameters first.
    static AsyncOperationHandle<SceneObject> InstantiateAsync(
        std::shared_ptr<IZeltLocation> location, const ZeltInstantiationParameters& instantiateParameters,
        bool trackHandle = true) {
        return Instance().InstantiateAsync(std::move(location), instantiateParameters, trackHandle);
    }
    // The key forms wait for the initialization, since they need the locators. The forms taking a
    // location go straight to the manager.
    static AsyncOperationHandle<SceneObject> InstantiateAsync(const RequestKey& key,
                                                              engine::GameObject* parent = nullptr,
                                                              bool instantiateInWorldSpace = false,
                                                              bool trackHandle = true) {
        return Instance().InstantiateAsync(key, parent, instantiateInWorldSpace, trackHandle);
    }
    static AsyncOperationHandle<SceneObject> InstantiateAsync(const RequestKey& key, engine::Vector3 position,
                                                              engine::Quaternion rotation,
                                                              engine::GameObject* parent = nullptr,
                                                              bool trackHandle = true) {
        return Instance().InstantiateAsync(key, position, rotation, parent, trackHandle);
    }
    // A key that no locator can resolve to a scene object does not throw here: the returned handle
    // carries the invalid-key exception.
    static AsyncOperationHandle<SceneObject> InstantiateAsync(
        const RequestKey& key, const ZeltInstantiationParameters& instantiateParameters,
        bool trackHandle = true) {
        return Instance().InstantiateAsync(key, instantiateParameters, trackHandle);
    }

    // --- scenes ---
    static AsyncOperationHandle<ZeltSceneInstance> LoadSceneAsync(
        const RequestKey& key, engine::LoadSceneMode loadMode = engine::LoadSceneMode::Single,
        bool activateOnLoad = true, int32_t priority = 100) {
        // The trailing true is trackHandle. Scene loads made here are tracked, because
        // UnloadSceneAsync(scene) later has to find the load's handle from the scene instance
        // alone.
        return Instance().LoadSceneAsync(key, loadMode, activateOnLoad, priority, true);
    }
    // Unlike the key form this does not wait for the initialization, because no locator has to be
    // asked.
    static AsyncOperationHandle<ZeltSceneInstance> LoadSceneAsync(
        std::shared_ptr<IZeltLocation> location,
        engine::LoadSceneMode loadMode = engine::LoadSceneMode::Single, bool activateOnLoad = true,
        int32_t priority = 100) {
        return Instance().LoadSceneAsync(std::move(location), loadMode, activateOnLoad, priority, true);
    }
    // Needs the load handle to be on record under this instance. After that handle is destroyed,
    // the call returns a completed operation with a "Cannot find handle" message instead of
    // unloading.
    static AsyncOperationHandle<ZeltSceneInstance> UnloadSceneAsync(const ZeltSceneInstance& scene,
                                                                    bool autoReleaseHandle = true) {
        return Instance().UnloadSceneAsync(scene, UnloadSceneOptions::None, autoReleaseHandle);
    }
    // A scoped enumeration does not convert to bool, so passing options as second argument cannot
    // be mistaken for autoReleaseHandle.
    static AsyncOperationHandle<ZeltSceneInstance> UnloadSceneAsync(const ZeltSceneInstance& scene,
                                                                    UnloadSceneOptions unloadOptions,
                                                                    bool autoReleaseHandle = true) {
        return Instance().UnloadSceneAsync(scene, unloadOptions, autoReleaseHandle);
    }
    // The untyped handle must belong to a scene load, because the implementation converts it to a
    // ZeltSceneInstance handle before use.
    static AsyncOperationHandle<ZeltSceneInstance> UnloadSceneAsync(const AsyncOperationHandle<>& handle,
                                                                    bool autoReleaseHandle = true) {
        return Instance().UnloadSceneAsync(handle, UnloadSceneOptions::None, autoReleaseHandle);
    }
    static AsyncOperationHandle<ZeltSceneInstance> UnloadSceneAsync(const AsyncOperationHandle<>& handle,
                                                                    UnloadSceneOptions unloadOptions,
                                                                    bool autoReleaseHandle = true) {
        return Instance().UnloadSceneAsync(handle, unloadOptions, autoReleaseHandle);
    }
    // The load may still be running: the unload is then chained behind it and starts once the load
    // is done.
    static AsyncOperationHandle<ZeltSceneInstance> UnloadSceneAsync(
        const AsyncOperationHandle<ZeltSceneInstance>& handle, bool autoReleaseHandle = true) {
        return Instance().UnloadSceneAsync(handle, UnloadSceneOptions::None, autoReleaseHandle);
    }
    // The options reach the scene provider's ReleaseScene unchanged, also when the unload first
    // has to wait for the load.
    static AsyncOperationHandle<ZeltSceneInstance> UnloadSceneAsync(
        const AsyncOperationHandle<ZeltSceneInstance>& handle, UnloadSceneOptions unloadOptions,
        bool autoReleaseHandle = true) {
        return Instance().UnloadSceneAsync(handle, unloadOptions, autoReleaseHandle);
    }

    // --- downloads: nothing is downloaded in this system ---
    static AsyncOperationHandle<int64_t> GetDownloadSizeAsync(const RequestKey& key) {
        // Waits for the initialization, then answers with a constant size that does not depend on
        // the key.
        return Instance().GetDownloadSizeAsync(key);
    }
    static AsyncOperationHandle<int64_t> GetDownloadSizeAsync(const std::vector<RequestKey>& keys) {
        return Instance().GetDownloadSizeAsync(keys);
    }
    // The default leaves the handle to the caller, whereas ClearDependencyCacheAsync by default
    // releases its own.
    static AsyncOperationHandle<> DownloadDependenciesAsync(const RequestKey& key,
                                                            bool autoReleaseHandle = false) {
        return Instance().DownloadDependenciesAsync(key, autoReleaseHandle);
    }
    // `locations` may be null, since the implementation does not read the list. The same completed
    // result serves the three forms.
    static AsyncOperationHandle<> DownloadDependenciesAsync(LocationList locations,
                                                            bool autoReleaseHandle = false) {
        return Instance().DownloadDependenciesAsync(std::move(locations), autoReleaseHandle);
    }
    static AsyncOperationHandle<> DownloadDependenciesAsync(const std::vector<RequestKey>& keys,
                                                            MergeMode mode, bool autoReleaseHandle = false) {
        return Instance().DownloadDependenciesAsync(keys, mode, autoReleaseHandle);
    }
    // By default the handle is released once it completes. Pass false to keep it and read the
    // result later.
    static AsyncOperationHandle<bool> ClearDependencyCacheAsync(const RequestKey& key,
                                                                bool autoReleaseHandle = true) {
        return Instance().ClearDependencyCacheAsync(key, autoReleaseHandle);
    }
    static AsyncOperationHandle<bool> ClearDependencyCacheAsync(LocationList locations,
                                                                bool autoReleaseHandle = true) {
        return Instance().ClearDependencyCacheAsync(std::move(locations), autoReleaseHandle);
    }
    static AsyncOperationHandle<bool> ClearDependencyCacheAsync(const std::vector<RequestKey>& keys,
                                                                bool autoReleaseHandle = true) {
        return Instance().ClearDependencyCacheAsync(keys, autoReleaseHandle);
    }

    // --- locator registry ---
    static void AddResourceLocator(std::shared_ptr<IZeltLocator> locator,
                                   std::optional<std::string> localCatalogHash = std::nullopt,
                                   std::shared_ptr<IZeltLocation> remoteCatalogLocation = nullptr) {
        // The locator must not be null, because lookups call it without a check. Registration
        // order counts: instantiation takes the first locator that has a match.
        Instance().AddResourceLocator(std::move(locator), std::move(localCatalogHash),
                                      std::move(remoteCatalogLocation));
    }
    // Compares pointers, not LocatorId(), and removes each entry holding this locator if it was
    // registered more than once.
    static void RemoveResourceLocator(const std::shared_ptr<IZeltLocator>& locator) {
        Instance().RemoveResourceLocator(locator);
    }
    // Afterwards key lookups find nothing until another locator is added. Requests that take a
    // location still work.
    static void ClearResourceLocators() { Instance().ClearResourceLocators(); }

    // --- older names of the asynchronous forms ---
    template <class... A>
    static auto Initialize(A&&... args) {
        // The pack forwards just the arguments given, so the defaults of the Async form apply. A
        // braced list cannot be deduced through A&&; use the Async form for one.
        return InitializeAsync(std::forward<A>(args)...);
    }
    template <class... A>
    static auto LoadContentCatalog(A&&... args) {
        return LoadContentCatalogAsync(std::forward<A>(args)...);
    }
    // T comes first and is written by the caller, while A is deduced from the arguments.
    template <class T, class... A>
    static auto LoadAsset(A&&... args) {
        return LoadAssetAsync<T>(std::forward<A>(args)...);
    }
    // A lambda callback works here as well, because T is passed on explicitly.
    template <class T, class... A>
    static auto LoadAssets(A&&... args) {
        return LoadAssetsAsync<T>(std::forward<A>(args)...);
    }
    template <class... A>
    static auto LoadResourceLocations(A&&... args) {
        return LoadResourceLocationsAsync(std::forward<A>(args)...);
    }
    template <class... A>
    static auto GetDownloadSize(A&&... args) {
        return GetDownloadSizeAsync(std::forward<A>(args)...);
    }
    template <class... A>
    static auto DownloadDependencies(A&&... args) {
        return DownloadDependenciesAsync(std::forward<A>(args)...);
    }
    template <class... A>
    static auto Instantiate(A&&... args) {
        return InstantiateAsync(std::forward<A>(args)...);
    }
    template <class... A>
    static auto LoadScene(A&&... args) {
        return LoadSceneAsync(std::forward<A>(args)...);
    }
    template <class... A>
    static auto UnloadScene(A&&... args) {
        return UnloadSceneAsync(std::forward<A>(args)...);
    }

    // Installs the package into the engine's start-up: the type table before the first
    // scene, "InitZelt" after it. Using the package before this raises an error.
    static void Install();
    // Stays true after Shutdown(), which drops the implementation but leaves the package
    // installed.
    static bool IsInstalled();
    // The start after the engine's first scene has loaded ("InitZelt"). A later engine
    // runtime of the same process gets the root object again, since its scenes are new.
    static void StartAfterFirstScene();
    // Forgets the package's state (its implementation, the initialization and every queued
    // operation), so that the next use starts afresh: process end, tests.
    static void Shutdown();
};

}  // namespace assets
