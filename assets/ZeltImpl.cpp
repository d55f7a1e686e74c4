/*
 * Resolves keys to locations by asking the registered locators, and turns requests into operation
 * handles made by the manager. A request that depends on the locators asks ShouldChainRequest()
 * first; while the initialization is pending, it is wrapped in a chained operation that calls the
 * same method again afterwards. Tracked handles enter m_resultToHandle when they succeed and leave
 * it when they are destroyed, which lets an object or scene be released by its value alone.
 * Callbacks that can outlive the object hold a weak reference to m_Self instead of `this`, and do
 * nothing once it is gone.
 */
#include "assets/ZeltImpl.h"

#include <typeinfo>

#include <fmt/format.h>

#include "assets/ResourceLocationsOperation.h"
#include "assets/initialization/ZeltInitializationOperation.h"

namespace assets {

namespace {

// Absent text gives 0 and other text its hash cut to 32 bits. Equal texts give equal numbers,
// which is what a hash set needs; collisions are settled by ZeltImpl::Equals.
uint32_t TextHash(const std::optional<std::string>& text) {
    return text ? uint32_t(std::hash<std::string>{}(*text)) : 0u;
}

// Locations in insertion order, compared by the facade's location equality.
class LocationSet {
public:
    // Goes through Add, so duplicates in `initial` are dropped and the first occurrence keeps its
    // place.
    explicit LocationSet(const std::vector<std::shared_ptr<IZeltLocation>>& initial) {
        for (const auto& l : initial) Add(l);
    }
    void Add(const std::shared_ptr<IZeltLocation>& location) {
        // insert tells whether the location was new, and the vector grows only then. This keeps
        // both containers holding the same members.
        if (members_.insert(location).second) order_.push_back(location);
    }
    bool Contains(const std::shared_ptr<IZeltLocation>& location) const {
        return members_.contains(location);
    }
    // Keeps only the members that `other` also holds.
    void IntersectWith(const std::vector<std::shared_ptr<IZeltLocation>>& other) {
        // Turned into a set first, so that each test below is a hash lookup instead of a scan of
        // the list.
        LocationSet keep(other);
        std::erase_if(order_, [&](const std::shared_ptr<IZeltLocation>& l) {
            if (keep.Contains(l)) return false;
            // Both containers must lose the member together; if it stayed here, a later Add would
            // take it for present and leave it out of the order. Example: A, B, C intersected with
            // C, A, D leaves A, C, in this set's own order.
            members_.erase(l);
            return true;
        });
    }
    bool Empty() const { return order_.empty(); }
    ZeltImpl::LocationList ToList() const { return MakeList(order_); }

private:
    // Serves the set below as both of its function objects: the call with two arguments compares,
    // the call with one argument hashes.
    struct Equality {
        bool operator()(const std::shared_ptr<IZeltLocation>& a,
                        const std::shared_ptr<IZeltLocation>& b) const {
            return ZeltImpl::Equals(a.get(), b.get());
        }
        size_t operator()(const std::shared_ptr<IZeltLocation>& l) const {
            // The step through uint32_t stops a negative hash from being sign-extended: -1 becomes
            // 4294967295 also where size_t has 64 bits.
            return size_t(uint32_t(ZeltImpl::GetHashCode(l.get())));
        }
    };
    std::vector<std::shared_ptr<IZeltLocation>> order_;
    // Two distinct objects with the same class, InternalId and ProviderId count as one member
    // here, unlike in the single-key lookup, which goes by object identity.
    std::unordered_set<std::shared_ptr<IZeltLocation>, Equality, Equality> members_;
};

}  // namespace

// m_Self owns a small cell that holds this object's address. Callbacks lock a weak reference to
// the cell and fail once the object is destroyed. The address is fixed here, so the object must
// stay where it was built.
ZeltImpl::ZeltImpl() : m_Self(std::make_shared<ZeltImpl*>(this)) {}

ZeltImpl::~ZeltImpl() = default;

// Creates the manager on first use. Go through this method rather than the member, which is null
// until then.
ZeltManager& ZeltImpl::ResourceManager() {
    if (!m_ResourceManager) m_ResourceManager = std::make_unique<ZeltManager>();
    return *m_ResourceManager;
}

std::vector<std::shared_ptr<IZeltLocator>> ZeltImpl::ResourceLocators() const {
    std::vector<std::shared_ptr<IZeltLocator>> out;
    out.reserve(m_ResourceLocators.size());
    for (const auto& info : m_ResourceLocators) out.push_back(info.Locator());
    return out;
}

// Also true before anything has started, which is how the first request sets off the
// initialization. After the start, a finished or no longer valid handle means there is nothing
// left to wait for.
bool ZeltImpl::ShouldChainRequest() const {
    if (!hasStartedInitialization) return true;
    return m_InitializationOperation.IsValid() && !m_InitializationOperation.IsDone();
}

// Follows the cases of ShouldChainRequest(): start the initialization, or hand out the one still
// running. In the remaining case the caller gets a warning and an invalid handle, so ask
// ShouldChainRequest() first.
AsyncOperationHandle<> ZeltImpl::ChainOperation() {
    if (!hasStartedInitialization) return InitializeAsync(std::nullopt, std::nullopt, false);
    if (m_InitializationOperation.IsValid() && !m_InitializationOperation.IsDone())
        return m_InitializationOperation;
    engine::Log::Warning("ChainOperation property should not be accessed unless ShouldChainRequest is true.");
    return {};
}

// ------------------------------------------------------------------ locators

void ZeltImpl::AddResourceLocator(std::shared_ptr<IZeltLocator> locator,
                                  std::optional<std::string> localCatalogHash,
                                  std::shared_ptr<IZeltLocation> remoteCatalogLocation) {
    // Appends without looking for duplicates. Lookups walk this list from the front, so its order
    // decides which answer comes first.
    m_ResourceLocators.emplace_back(std::move(locator), std::move(localCatalogHash),
                                    std::move(remoteCatalogLocation));
}

void ZeltImpl::RemoveResourceLocator(const std::shared_ptr<IZeltLocator>& locator) {
    // Matches by pointer, so another locator with the same id stays registered, and an unknown
    // locator changes nothing.
    std::erase_if(m_ResourceLocators, [&](const ZeltLocatorInfo& info) { return info.Locator() == locator; });
}

void ZeltImpl::ClearResourceLocators() {
    m_ResourceLocators.clear();
}

bool ZeltImpl::Equals(const IZeltLocation* x, const IZeltLocation* y) {
    if (x == y) return true;
    if (!x || !y) return false;
    // Locations of different classes stay different even when their ids match.
    if (typeid(*x) != typeid(*y)) return false;
    // Absent equals absent but not empty text. Guid, asset type and resource path do not count, so
    // locations differing only in those merge in a LocationSet.
    return x->InternalId() == y->InternalId() && x->ProviderId() == y->ProviderId();
}

int32_t ZeltImpl::GetHashCode(const IZeltLocation* location) {
    if (!location) return 0;
    // Uses just the two ids that Equals compares, so equal locations hash alike. The arithmetic is
    // unsigned because it may wrap, which would be undefined for signed numbers. With text hashes
    // 2 and 3 the result is 137 * 2 + 3 = 277.
    return int32_t(137u * TextHash(location->InternalId()) + TextHash(location->ProviderId()));
}

// ------------------------------------------------------------------ initialization

ZeltImpl::InitializationHandle ZeltImpl::InitializeAsync(std::optional<std::string> runtimeDataPath,
                                                         std::optional<std::string> providerSuffix,
                                                         bool autoReleaseHandle) {
    if (!hasStartedInitialization) {
        // Set before the operation is created, so a call that comes back here in the meantime does
        // not start a second initialization.
        hasStartedInitialization = true;
        if (!m_InitializationOperation.IsValid()) {
            // The three callbacks are built once and kept as members, then added to the handles to
            // be tracked. They exist before the initialization operation does, so handles tracked
            // from then on can be recorded.
            Self self = m_Self;
            m_OnHandleCompleteAction = [self](AsyncOperationHandle<> h) {
                if (auto alive = self.lock()) (*alive)->OnHandleCompleted(std::move(h));
            };
            m_OnSceneHandleCompleteAction = [self](AsyncOperationHandle<> h) {
                if (auto alive = self.lock()) (*alive)->OnSceneHandleCompleted(std::move(h));
            };
            m_OnHandleDestroyedAction = [self](AsyncOperationHandle<> h) {
                if (auto alive = self.lock()) (*alive)->OnHandleDestroyed(std::move(h));
            };
            // The data path and the provider suffix count only for the call that gets here; later
            // calls with other values do not change the initialization.
            m_InitializationOperation = ZeltInitializationOperation::CreateInitializationOperation(
                *this, std::move(runtimeDataPath), std::move(providerSuffix));
        }
        if (autoReleaseHandle) AutoReleaseHandleOnCompletion(m_InitializationOperation);
        return m_InitializationOperation;
    }
    // Started earlier, but the handle is no longer valid, as after its release.
    if (!m_InitializationOperation.IsValid()) {
        // Nothing to wait for: the first registered locator stands for the finished work.
        std::shared_ptr<IZeltLocator> first =
            m_ResourceLocators.empty() ? nullptr : m_ResourceLocators.front().Locator();
        auto done = ResourceManager().CreateCompletedOperation<std::shared_ptr<IZeltLocator>>(first, "");
        if (autoReleaseHandle) AutoReleaseHandleOnCompletion(done);
        return done;
    }
    // Still valid, whether running or done: the caller gets the same handle as the one that
    // started it.
    return m_InitializationOperation;
}

ZeltImpl::InitializationHandle ZeltImpl::InitializeAsync(bool autoReleaseHandle) {
    return InitializeAsync(std::nullopt, std::nullopt, autoReleaseHandle);
}

AsyncOperationHandle<std::shared_ptr<IZeltLocator>> ZeltImpl::LoadContentCatalogAsync(
    std::string catalogPath, bool autoReleaseHandle, std::optional<std::string> providerSuffix) {
    // The lambda copies its arguments because it runs after this call has returned. It calls this
    // same method again, and with the initialization done that call takes the path below.
    if (ShouldChainRequest())
        return ChainBehindInitialization<std::shared_ptr<IZeltLocator>>(
            ChainFollow::None, [catalogPath, autoReleaseHandle, providerSuffix](ZeltImpl& impl) {
                return impl.LoadContentCatalogAsync(catalogPath, autoReleaseHandle, providerSuffix);
            });
    // The locator is null here: this request serves to start or await the initialization, and
    // registers nothing itself.
    auto handle = ResourceManager().CreateCompletedOperation<std::shared_ptr<IZeltLocator>>(nullptr, "");
    if (autoReleaseHandle) AutoReleaseHandleOnCompletion(handle);
    return handle;
}

// ------------------------------------------------------------------ lookups

bool ZeltImpl::GetResourceLocations(const RequestKey& key, const engine::TypeInfo* type,
                                    LocationList& locations) {
    // A type given by the caller wins; the reference's sub-object type just fills the gap. In a
    // lookup over several keys this is decided per key, so references of different types can be
    // mixed.
    if (!type && key.IsAssetReference()) type = key.SubObjectType();
    KeyObject k = EvaluateKey(key);
    locations = nullptr;
    // A second answering locator turns the result into a set (by object identity).
    std::vector<std::shared_ptr<IZeltLocation>> set;
    // Raw pointers are enough to recognise an object already taken, while the shared pointers in
    // the lists keep the objects alive.
    std::unordered_set<const IZeltLocation*> inSet;
    bool isSet = false;
    auto addToSet = [&](const LocationList& list) {
        if (!list) return;
        for (const auto& l : *list)
            if (inSet.insert(l.get()).second) set.push_back(l);
    };
    bool found = false;
    for (const ZeltLocatorInfo& info : m_ResourceLocators) {
        LocationList answer;
        if (!info.Locator()->Locate(k, type, answer)) continue;
        if (!found) {
            found = true;
            // The first answer is handed on as it is, so the caller shares the list object with
            // whoever supplied it and must not change it.
            locations = answer;
            continue;
        }
        // Runs once, at the second answer, to move the first one into the set. Answers A, B then
        // B, C then C, D give A, B, C, D, in a new list.
        if (!isSet) {
            isSet = true;
            addToSet(locations);
        }
        addToSet(answer);
    }
    if (isSet) locations = MakeList(std::move(set));
    // A known key can still come with an empty list. The result is then false although `locations`
    // may be non-null, so test the return value and not the pointer.
    return locations && !locations->empty();
}

bool ZeltImpl::GetResourceLocations(const std::vector<RequestKey>& keys, const engine::TypeInfo* type,
                                    MergeMode merge, LocationList& locations) {
    locations = nullptr;
    LocationList result;
    // Made when a second key has locations. Until then `result` holds the first key's list, so a
    // single hit is returned without copying or removing duplicates.
    std::optional<LocationSet> set;
    for (const RequestKey& key : keys) {
        LocationList found;
        if (!GetResourceLocations(key, type, found)) {
            // One key without locations empties the whole intersection, so the remaining keys need
            // no lookup. In the other modes such a key is skipped.
            if (merge == MergeMode::Intersection) return false;
            continue;
        }
        if (!result && !set) {
            // MergeMode::None has the same value as UseFirst, so it takes this path too. First
            // means the first key that has locations, not the first key in the list.
            if (merge == MergeMode::UseFirst) {
                locations = found;
                return !found->empty();
            }
            result = found;
            continue;
        }
        // From here on locations are compared by Equals, so separate objects with the same class
        // and ids collapse into one.
        if (!set) set.emplace(*result);
        if (merge == MergeMode::Union) {
            for (const auto& l : *found) set->Add(l);
        } else if (merge == MergeMode::Intersection) {
            // The order stays that of the first key with locations: A, B, C followed by C, A gives
            // A, C.
            set->IntersectWith(*found);
        }
    }
    if (set) {
        // Keys without a common location leave `locations` null, not an empty list.
        if (set->Empty()) return false;
        locations = set->ToList();
        return true;
    }
    // Reached when at most one key had locations. With no keys or no hits, `result` is null and
    // the answer is false.
    locations = result;
    return result && !result->empty();
}

AsyncOperationHandle<ZeltImpl::LocationList> ZeltImpl::LoadResourceLocationsAsync(
    const std::vector<RequestKey>& keys, MergeMode mode, const engine::TypeInfo* type) {
    if (ShouldChainRequest())
        return ChainBehindInitialization<LocationList>(
            ChainFollow::Track,
            [keys, mode, type](ZeltImpl& impl) { return impl.LoadResourceLocationsAsync(keys, mode, type); });
    auto op = std::make_shared<ResourceLocationsOperation>();
    Self self = m_Self;
    // The lookup runs when the operation executes, not here, so it copies the keys and checks that
    // the implementation still exists. The bool is dropped on purpose: the operation turns a null
    // list into an empty one, so finding nothing is a success.
    op->Init([self, keys, mode, type]() -> LocationList {
        LocationList found;
        if (auto alive = self.lock()) (*alive)->GetResourceLocations(keys, type, mode, found);
        return found;
    });
    auto handle = ResourceManager().StartOperation(op, AsyncOperationHandle<>());
    TrackHandle(handle);
    return handle;
}

AsyncOperationHandle<ZeltImpl::LocationList> ZeltImpl::LoadResourceLocationsAsync(
    const RequestKey& key, const engine::TypeInfo* type) {
    if (ShouldChainRequest())
        return ChainBehindInitialization<LocationList>(ChainFollow::Track, [key, type](ZeltImpl& impl) {
            return impl.LoadResourceLocationsAsync(key, type);
        });
    auto op = std::make_shared<ResourceLocationsOperation>();
    Self self = m_Self;
    // Same pattern as the form for several keys, but the lookup for one key joins the locators'
    // answers and needs no merge mode.
    op->Init([self, key, type]() -> LocationList {
        LocationList found;
        if (auto alive = self.lock()) (*alive)->GetResourceLocations(key, type, found);
        return found;
    });
    auto handle = ResourceManager().StartOperation(op, AsyncOperationHandle<>());
    TrackHandle(handle);
    return handle;
}

// ------------------------------------------------------------------ tracking

void ZeltImpl::TrackHandle(const AsyncOperationHandle<>& handle) {
    // Before the first initialization there is nothing to track with.
    if (m_OnHandleCompleteAction && handle.IsValid()) handle.Completed() += m_OnHandleCompleteAction;
}

// Subscribes the scene callback in place of the general one. That callback calls OnHandleCompleted
// itself, so a scene handle must not be given to TrackHandle as well.
void ZeltImpl::TrackSceneHandle(const AsyncOperationHandle<>& handle) {
    if (m_OnSceneHandleCompleteAction && handle.IsValid())
        handle.Completed() += m_OnSceneHandleCompleteAction;
}

void ZeltImpl::OnHandleCompleted(AsyncOperationHandle<> handle) {
    if (handle.Status() != ZeltAsyncOperationStatus::Succeeded) return;
    // The first handle that yields a result keeps the entry. A later handle with an equal result
    // is not recorded and can be released only as a handle.
    BoxedValue result = handle.Result();
    // An absent result stands for nothing a caller could release.
    if (!result.HasValue() || m_resultToHandle.contains(result)) return;
    // Has to come before the next line, which moves the handle away. Only recorded handles are
    // subscribed, so a destroyed handle that was never recorded does not remove another one's
    // entry.
    handle.Destroyed() += m_OnHandleDestroyedAction;
    m_resultToHandle.emplace(std::move(result), std::move(handle));
}

void ZeltImpl::OnSceneHandleCompleted(AsyncOperationHandle<> handle) {
    if (handle.Status() != ZeltAsyncOperationStatus::Succeeded) return;
    // Inserted as a copy first, because the next line gives the handle away.
    m_SceneInstances.insert(handle);
    OnHandleCompleted(std::move(handle));
}

void ZeltImpl::OnHandleDestroyed(AsyncOperationHandle<> handle) {
    // Checks the status before reading the result, since entries are made for succeeded handles
    // only.
    if (handle.Status() == ZeltAsyncOperationStatus::Succeeded) m_resultToHandle.erase(handle.Result());
}

void ZeltImpl::AutoReleaseHandleOnCompletion(const AsyncOperationHandle<>& handle) {
    Self self = m_Self;
    // If the implementation is gone by the time the operation completes, this callback releases
    // nothing.
    handle.Completed() += [self](AsyncOperationHandle<> done) {
        if (auto alive = self.lock()) (*alive)->Release(std::move(done));
    };
}

// ------------------------------------------------------------------ releases

bool ZeltImpl::ReleaseInstance(engine::GameObject* instance) {
    if (!instance) return false;
    // The pointer is boxed as a SceneObject, the result type of InstantiateAsync, so that it can
    // match the recorded results.
    auto found = m_resultToHandle.find(BoxedValue::From(SceneObject(instance)));
    if (found == m_resultToHandle.end()) return false;
    // Passes a copy of the handle: the release can destroy the operation, and OnHandleDestroyed
    // then erases the map entry that `found` points to.
    Release(AsyncOperationHandle<>(found->second));
    return true;
}

// ------------------------------------------------------------------ instantiation

AsyncOperationHandle<ZeltImpl::SceneObject> ZeltImpl::InstantiateAsync(
    std::shared_ptr<IZeltLocation> location, engine::GameObject* parent, bool instantiateInWorldSpace,
    bool trackHandle) {
    return InstantiateAsync(std::move(location), ZeltInstantiationParameters(parent, instantiateInWorldSpace),
                            trackHandle);
}

AsyncOperationHandle<ZeltImpl::SceneObject> ZeltImpl::InstantiateAsync(
    std::shared_ptr<IZeltLocation> location, engine::Vector3 position, engine::Quaternion rotation,
    engine::GameObject* parent, bool trackHandle) {
    return InstantiateAsync(std::move(location), ZeltInstantiationParameters(position, rotation, parent),
                            trackHandle);
}

AsyncOperationHandle<ZeltImpl::SceneObject> ZeltImpl::InstantiateAsync(
    std::shared_ptr<IZeltLocation> location, const ZeltInstantiationParameters& instantiateParameters,
    bool trackHandle) {
    // The location is already known, so no locator is asked and the request does not wait for the
    // initialization.
    auto handle =
        ResourceManager().ProvideInstance(m_InstanceProvider, std::move(location), instantiateParameters);
    if (trackHandle) TrackHandle(handle);
    return handle;
}

AsyncOperationHandle<ZeltImpl::SceneObject> ZeltImpl::InstantiateAsync(const RequestKey& key,
                                                                       engine::GameObject* parent,
                                                                       bool instantiateInWorldSpace,
                                                                       bool trackHandle) {
    return InstantiateAsync(key, ZeltInstantiationParameters(parent, instantiateInWorldSpace), trackHandle);
}

AsyncOperationHandle<ZeltImpl::SceneObject> ZeltImpl::InstantiateAsync(const RequestKey& key,
                                                                       engine::Vector3 position,
                                                                       engine::Quaternion rotation,
                                                                       engine::GameObject* parent,
                                                                       bool trackHandle) {
    return InstantiateAsync(key, ZeltInstantiationParameters(position, rotation, parent), trackHandle);
}

AsyncOperationHandle<ZeltImpl::SceneObject> ZeltImpl::InstantiateAsync(
    const RequestKey& key, const ZeltInstantiationParameters& instantiateParameters, bool trackHandle) {
    // The inner call gets trackHandle false, and the chained handle is tracked instead, because
    // that is the one the caller holds. If both were tracked, the inner one could complete first
    // and take the map entry for the object.
    if (ShouldChainRequest())
        return ChainBehindInitialization<SceneObject>(
            TrackIf(trackHandle), [key, instantiateParameters](ZeltImpl& impl) {
                return impl.InstantiateAsync(key, instantiateParameters, false);
            });
    KeyObject k = EvaluateKey(key);
    const engine::TypeInfo& type = ResultTypeOf<SceneObject>();
    // Unlike GetResourceLocations this does not join answers: the first locator with a location
    // for a scene object wins, and its first location is used.
    for (const ZeltLocatorInfo& info : m_ResourceLocators) {
        LocationList locations;
        // A locator that knows the key but has no location of this type has not found it.
        if (!info.Locator()->Locate(k, &type, locations) || !locations || locations->empty()) continue;
        return InstantiateAsync(locations->front(), instantiateParameters, trackHandle);
    }
    // The failure is reported through the returned handle, not thrown. The exception names the key
    // and the wanted type.
    return FailedKey<SceneObject>(
        SceneObject(), std::make_exception_ptr(ZeltInvalidKeyException(BoxedValue::From(k), &type, this)));
}

// ------------------------------------------------------------------ scenes

AsyncOperationHandle<ZeltSceneInstance> ZeltImpl::LoadSceneAsync(const RequestKey& key,
                                                                 engine::LoadSceneMode loadMode,
                                                                 bool activateOnLoad, int32_t priority,
                                                                 bool trackHandle) {
    // As in InstantiateAsync, tracking is left to the chained handle, here with the callback that
    // also records it in m_SceneInstances.
    if (ShouldChainRequest())
        return ChainBehindInitialization<ZeltSceneInstance>(
            ChainFollow::TrackScene, [key, loadMode, activateOnLoad, priority](ZeltImpl& impl) {
                return impl.LoadSceneAsync(key, loadMode, activateOnLoad, priority, false);
            });
    LocationList locations;
    const engine::TypeInfo& type = ResultTypeOf<ZeltSceneInstance>();
    // A true answer guarantees a non-empty list, so front() is valid. Further locations are
    // ignored.
    if (GetResourceLocations(key, &type, locations))
        return LoadSceneAsync(locations->front(), loadMode, activateOnLoad, priority, trackHandle);
    return FailedKey<ZeltSceneInstance>(
        ZeltSceneInstance(),
        std::make_exception_ptr(ZeltInvalidKeyException(BoxedValue::From(EvaluateKey(key)), &type, this)));
}

AsyncOperationHandle<ZeltSceneInstance> ZeltImpl::LoadSceneAsync(std::shared_ptr<IZeltLocation> location,
                                                                 engine::LoadSceneMode loadMode,
                                                                 bool activateOnLoad, int32_t priority,
                                                                 bool trackHandle) {
    auto handle = ResourceManager().ProvideScene(m_SceneProvider, std::move(location), loadMode,
                                                 activateOnLoad, priority);
    if (trackHandle) TrackSceneHandle(handle);
    return handle;
}

AsyncOperationHandle<ZeltSceneInstance> ZeltImpl::UnloadSceneAsync(const ZeltSceneInstance& scene,
                                                                   UnloadSceneOptions unloadOptions,
                                                                   bool autoReleaseHandle) {
    // Works for scenes whose load handle was tracked and still exists, since the map is the only
    // link from a scene back to its handle.
    auto found = m_resultToHandle.find(BoxedValue::From(scene));
    if (found != m_resultToHandle.end())
        return UnloadSceneAsync(found->second.Convert<ZeltSceneInstance>(), unloadOptions, autoReleaseHandle);
    // A scene instance has no text form of its own: it reads as its type's name.
    return ResourceManager().CreateCompletedOperation<ZeltSceneInstance>(
        scene, fmt::format("ZeltAssets.UnloadSceneAsync() - Cannot find handle for scene {0}",
                           ResultTypeOf<ZeltSceneInstance>().FullName()));
}

AsyncOperationHandle<ZeltSceneInstance> ZeltImpl::UnloadSceneAsync(const AsyncOperationHandle<>& handle,
                                                                   UnloadSceneOptions unloadOptions,
                                                                   bool autoReleaseHandle) {
    // The conversion selects the typed overload below, which decides whether the unload has to
    // wait.
    return UnloadSceneAsync(handle.Convert<ZeltSceneInstance>(), unloadOptions, autoReleaseHandle);
}

AsyncOperationHandle<ZeltSceneInstance> ZeltImpl::UnloadSceneAsync(
    const AsyncOperationHandle<ZeltSceneInstance>& handle, UnloadSceneOptions unloadOptions,
    bool autoReleaseHandle) {
    // An invalid handle reads as done, so it skips the chain and goes directly to
    // InternalUnloadScene.
    if (!handle.IsDone()) {
        Self self = m_Self;
        return ResourceManager().CreateChainOperation<ZeltSceneInstance>(
            AsyncOperationHandle<>(handle),
            [self, unloadOptions,
             autoReleaseHandle](AsyncOperationHandle<> loaded) -> AsyncOperationHandle<ZeltSceneInstance> {
                auto alive = self.lock();
                // With the implementation gone there is no provider to unload with, so the chain
                // gets an invalid handle.
                if (!alive) return {};
                return (*alive)->InternalUnloadScene(loaded.Convert<ZeltSceneInstance>(), unloadOptions,
                                                     autoReleaseHandle);
            });
    }
    return InternalUnloadScene(handle, unloadOptions, autoReleaseHandle);
}

AsyncOperationHandle<ZeltSceneInstance> ZeltImpl::InternalUnloadScene(
    const AsyncOperationHandle<ZeltSceneInstance>& handle, UnloadSceneOptions unloadOptions,
    bool autoReleaseHandle) {
    // Thrown directly and not reported through a handle. For an unload that had to wait, this
    // happens inside the chain's callback, not in the caller's call.
    if (!m_SceneProvider) throw engine::NullReferenceException("sceneProvider is null");
    auto unload = m_SceneProvider->ReleaseScene(ResourceManager(), handle, unloadOptions);
    if (autoReleaseHandle) {
        // Only the unload's own reference is given back. Releasing it as a scene handle
        // would unload the unload again, and again, one per pump pass.
        Self self = m_Self;
        unload.Completed() += [self](AsyncOperationHandle<ZeltSceneInstance> done) {
            if (auto alive = self.lock()) (*alive)->ResourceManager().Release(done);
        };
    }
    return unload;
}

// ------------------------------------------------------------------ catalogs and downloads

AsyncOperationHandle<int64_t> ZeltImpl::GetDownloadSizeAsync(const RequestKey& key) {
    // Wraps the key in a list of one, so that the waiting is written in one place.
    return GetDownloadSizeAsync(std::vector<RequestKey>{key});
}

AsyncOperationHandle<int64_t> ZeltImpl::GetDownloadSizeAsync(const std::vector<RequestKey>& keys) {
    if (ShouldChainRequest())
        return ChainBehindInitialization<int64_t>(
            ChainFollow::Track, [keys](ZeltImpl& impl) { return impl.GetDownloadSizeAsync(keys); });
    // The keys do not influence the answer; they are carried along just so that the chained call
    // can be repeated with the same arguments.
    return ResourceManager().CreateCompletedOperation<int64_t>(FixedDownloadSize, "");
}

AsyncOperationHandle<IList<AsyncOperationHandle<>>> ZeltImpl::CompletedDownload(bool autoReleaseHandle) {
    using Result = IList<AsyncOperationHandle<>>;
    // Gives the flag to the chained operation, which is the one the caller receives; the inner
    // call is told not to release.
    if (ShouldChainRequest())
        return ChainBehindInitialization<Result>(
            AutoReleaseIf(autoReleaseHandle), [](ZeltImpl& impl) { return impl.CompletedDownload(false); });
    // The list is empty but not null, so a caller can go through it without a check.
    return ResourceManager().CreateCompletedOperation<Result>(MakeList<AsyncOperationHandle<>>(), "");
}

AsyncOperationHandle<> ZeltImpl::DownloadDependenciesAsync(const RequestKey& key, bool autoReleaseHandle) {
    // The key is not read, so an unknown key does not fail here. The typed handle converts to the
    // untyped one on return.
    return CompletedDownload(autoReleaseHandle);
}

AsyncOperationHandle<> ZeltImpl::DownloadDependenciesAsync(LocationList locations, bool autoReleaseHandle) {
    return CompletedDownload(autoReleaseHandle);
}

AsyncOperationHandle<> ZeltImpl::DownloadDependenciesAsync(const std::vector<RequestKey>& keys,
                                                           MergeMode mode, bool autoReleaseHandle) {
    return CompletedDownload(autoReleaseHandle);
}

AsyncOperationHandle<bool> ZeltImpl::CompletedCacheClear(bool autoReleaseHandle) {
    // The flag goes to the chain and to the inner call, because each of them makes an operation of
    // its own.
    if (ShouldChainRequest())
        return ChainBehindInitialization<bool>(
            AutoReleaseIf(autoReleaseHandle),
            [autoReleaseHandle](ZeltImpl& impl) { return impl.CompletedCacheClear(autoReleaseHandle); });
    auto handle = ResourceManager().CreateCompletedOperation<bool>(CacheCleared, "");
    if (autoReleaseHandle) AutoReleaseHandleOnCompletion(handle);
    return handle;
}

AsyncOperationHandle<bool> ZeltImpl::ClearDependencyCacheAsync(const RequestKey& key,
                                                               bool autoReleaseHandle) {
    // The three public forms differ only in how the caller names the content; none of them looks
    // its argument up.
    return CompletedCacheClear(autoReleaseHandle);
}

AsyncOperationHandle<bool> ZeltImpl::ClearDependencyCacheAsync(LocationList locations,
                                                               bool autoReleaseHandle) {
    return CompletedCacheClear(autoReleaseHandle);
}

AsyncOperationHandle<bool> ZeltImpl::ClearDependencyCacheAsync(const std::vector<RequestKey>& keys,
                                                               bool autoReleaseHandle) {
    return CompletedCacheClear(autoReleaseHandle);
}

AsyncOperationHandle<IList<std::string>> ZeltImpl::CheckForCatalogUpdates(bool autoReleaseHandle) {
    // Completes without asking ShouldChainRequest(), so calling it first does not start the
    // initialization.
    return ResourceManager().CreateCompletedOperation<IList<std::string>>(MakeList<std::string>(), "");
}

AsyncOperationHandle<IList<std::shared_ptr<IZeltLocator>>> ZeltImpl::UpdateCatalogs(
    IList<std::string> catalogs, bool autoReleaseHandle, bool autoCleanBundleCache) {
    // Registers and removes no locators: the registry is the same before and after, whatever ids
    // were passed.
    return ResourceManager().CreateCompletedOperation<IList<std::shared_ptr<IZeltLocator>>>(
        MakeList<std::shared_ptr<IZeltLocator>>(), "");
}

AsyncOperationHandle<bool> ZeltImpl::CleanBundleCache(IList<std::string> catalogsIds) {
    // Gives the same constant as ClearDependencyCacheAsync, but without waiting for the
    // initialization.
    return ResourceManager().CreateCompletedOperation<bool>(CacheCleared, "");
}

}  // namespace assets
