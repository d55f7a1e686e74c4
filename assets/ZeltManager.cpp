/*
 * Turns requests for locations into started operations. ProvideResource is the centre: it picks a
 * provider, builds the location's identity with GetId and looks for an operation already recorded
 * under it. Four maps tie identity, operation id and operation object together; ProvideResource
 * fills them together, and ReleaseOpCached, run as the operation's destroy action, removes the
 * same entries. Groups and instances get their members or template through ProvideResource and so
 * share that cache. Scene requests go straight to the scene provider.
 */
#include "assets/ZeltManager.h"

#include <cstdint>

#include "assets/operations/Awaiter.h"

namespace assets {

// The destroy action holds only a weak reference to m_Self. Once the manager is gone the lock
// fails and the action does nothing, where a captured this would dangle.
ZeltManager::ZeltManager() : m_Self(std::make_shared<ZeltManager*>(this)) {
    std::weak_ptr<ZeltManager*> self = m_Self;
    m_ReleaseOpCached = [self](IZeltAsyncOperation& op) {
        if (auto manager = self.lock()) (*manager)->ReleaseOpCached(op);
    };
}

// m_Self is the last member declared and so the first destroyed. Operations dropped while the maps
// are torn down therefore find the lock failing and do not touch those maps.
ZeltManager::~ZeltManager() = default;

// Absent parts add nothing: Guid "ab", InternalId "x.png" and type name "Tex" give "abx.pngTex",
// and without the Guid "x.pngTex". A null location gives an empty string.
std::string ZeltManager::GetId(const IZeltLocation* location) {
    if (!location) return {};
    std::string id = location->Guid().value_or("");
    id += location->InternalId().value_or("");
    if (const engine::TypeInfo* t = location->AssetType()) id += t->FullName();
    return id;
}

std::string ZeltManager::TransformInternalId(const IZeltLocation& location) const {
    return location.InternalId().value_or("");
}

std::shared_ptr<ZeltProvider> ZeltManager::GetResourceProvider(const engine::TypeInfo* type,
                                                               const IZeltLocation* location) {
    if (!location) return nullptr;
    const auto& providerId = location->ProviderId();
    uint32_t typeHash = type ? uint32_t(type->Hash()) : 0u;
    uint32_t idHash = providerId ? uint32_t(std::hash<std::string>{}(*providerId)) : 0u;
    // Unsigned arithmetic lets the sum wrap without undefined behaviour. With a type hash of 5 and
    // an id hash of 2 the key is 5 + 31 * 2 = 67; a null type or absent id counts as 0.
    auto key = int32_t(typeHash + 31u * idHash);
    auto found = m_providerMap.find(key);
    if (found != m_providerMap.end()) return found->second;
    for (const auto& provider : m_ResourceProviders) {
        // A location that names no provider matches none, so the loop ends without a choice.
        if (!providerId || provider->ProviderId() != *providerId) continue;
        if (type && !provider->CanProvide(type, location)) continue;
        m_providerMap.emplace(key, provider);
        return provider;
    }
    // A miss is not remembered, so a provider registered later can still be found by the same
    // request.
    return nullptr;
}

AsyncOperationHandle<> ZeltManager::ProvideResource(std::shared_ptr<IZeltLocation> location,
                                                    const engine::TypeInfo* desiredType) {
    // A null location throws, whereas a missing provider below comes back as a failed operation,
    // so one such member does not stop a group from being built.
    if (!location) throw engine::ArgumentNullException("Value cannot be null.", "location");
    std::shared_ptr<ZeltProvider> provider = GetResourceProvider(desiredType, location.get());
    if (!provider)
        return CreateCompletedOperationInternal(BoxedValue(), desiredType, false,
                                                std::make_exception_ptr(engine::Exception("")));
    // Filled in only after the lookup, since the default comes from the chosen provider and the
    // lookup takes null to mean any type.
    if (!desiredType) desiredType = provider->GetDefaultType(*location);

    std::string identity = GetId(location.get());
    auto cached = localId2OpId.find(identity);
    if (cached != localId2OpId.end()) {
        const std::shared_ptr<IZeltAsyncOperation>& op = opId2Op.at(cached->second);
        // A finished load is handed out again as a ready operation. A failed one stays
        // failed: the entry lives on, and reporting success would hide the failure forever.
        if (op->IsDone()) {
            bool succeeded = op->Status() == ZeltAsyncOperationStatus::Succeeded;
            return CreateCompletedOperationInternal(op->GetResultAsObject(), desiredType, succeeded,
                                                    succeeded ? nullptr : op->OperationException());
        }
        // Still loading: the caller gets a handle to the same operation and no second load starts.
        return op->HandleTypeless();
    }

    const OperationTypeRegistry::Entry& entry = OperationTypeRegistry::Get(desiredType);
    std::shared_ptr<IProviderOperation> op;
    try {
        // Creation comes before the maps are written, so a throw here leaves no entry behind.
        op = entry.newProviderOperation();
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
        throw;
    }
    op->OnDestroy(m_ReleaseOpCached);
    op->Init(location, provider);
    const std::string& opId = op->Id();
    // Recorded before the start below, so a request for the same location made while the operation
    // is starting finds this entry instead of loading again.
    localId2OpId[identity] = opId;
    opId2LocalId[opId] = identity;
    op2OpId[op.get()] = opId;
    opId2Op[opId] = op;
    return StartOperationTypeless(op, AsyncOperationHandle<>());
}

void ZeltManager::ReleaseOpCached(IZeltAsyncOperation& operation) {
    auto byId = opId2LocalId.find(operation.Id());
    // Ids that ProvideResource never recorded are ignored, which lets the same action be attached
    // to other operations, as CreateGenericGroupOperation can do.
    if (byId == opId2LocalId.end()) return;
    // Both strings are copied first, because erasing byId destroys the identity it holds. opId2Op
    // goes last, as it may own the last reference to the operation.
    std::string identity = byId->second;
    std::string opId = operation.Id();
    opId2LocalId.erase(byId);
    localId2OpId.erase(identity);
    op2OpId.erase(&operation);
    opId2Op.erase(opId);
}

AsyncOperationHandle<ZeltManager::GroupResult> ZeltManager::ProvideResourceGroup(
    const std::vector<std::shared_ptr<IZeltLocation>>& locations, const engine::TypeInfo* type,
    std::function<void(AsyncOperationHandle<>)> callback) {
    auto group = CreateOperation<GroupOperation>(nullptr);
    std::vector<AsyncOperationHandle<>> members;
    members.reserve(locations.size());
    for (const auto& location : locations) {
        // One handle is added per location, failed or not, so members keep the order and length of
        // the locations. A location listed twice yields two handles through the cache.
        AsyncOperationHandle<> h = ProvideResource(location, type);
        members.push_back(h);
        if (callback) h.Completed() += callback;
    }
    group->Init(members);
    return StartOperation(group, AsyncOperationHandle<>());
}

AsyncOperationHandle<ZeltSceneInstance> ZeltManager::ProvideScene(
    const std::shared_ptr<IZeltSceneProvider>& sceneProvider, std::shared_ptr<IZeltLocation> location,
    engine::LoadSceneMode loadMode, bool activateOnLoad, int32_t priority) {
    if (!sceneProvider) throw engine::NullReferenceException("sceneProvider is null");
    return sceneProvider->ProvideScene(*this, std::move(location), loadMode, activateOnLoad, priority);
}

AsyncOperationHandle<engine::Ref<engine::GameObject>> ZeltManager::ProvideInstance(
    const std::shared_ptr<IZeltInstanceProvider>& instanceProvider, std::shared_ptr<IZeltLocation> location,
    const ZeltInstantiationParameters& instantiateParameters) {
    // Both checks precede ProvideResource, so bad arguments throw before a load of the template
    // has begun.
    if (!instanceProvider)
        throw engine::NullReferenceException(
            "provider is null.  Assign a valid IInstanceProvider object before using.");
    if (!location) throw engine::ArgumentNullException("Value cannot be null.", "location");
    auto dependency = ProvideResource<engine::Ref<engine::GameObject>>(std::move(location));
    auto op = CreateOperation<InstanceOperation>(nullptr);
    // The operation receives the template's handle here; the dependency passed to StartOperation
    // is not what makes it wait.
    op->Init(this, instanceProvider, instantiateParameters, dependency);
    return StartOperation(op, dependency);
}

AsyncOperationHandle<> ZeltManager::CreateCompletedOperationInternal(BoxedValue result, const engine::TypeInfo* type,
                                                                     bool success, std::exception_ptr exception) {
    // The result type is known only at run time, so the registry entry supplies the factory that
    // the templated overload gets from its type argument.
    const OperationTypeRegistry::Entry& entry = OperationTypeRegistry::Get(type);
    std::shared_ptr<IZeltAsyncOperation> op;
    try {
        op = entry.newCompletedOperation(std::move(result), success, std::move(exception));
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
        throw;
    }
    return StartOperationTypeless(op, AsyncOperationHandle<>());
}

AsyncOperationHandle<> ZeltManager::CreateCompletedOperation(BoxedValue result, const std::string& errorMsg) {
    return CreateCompletedOperation(std::move(result), nullptr, errorMsg);
}

AsyncOperationHandle<> ZeltManager::CreateCompletedOperation(BoxedValue result, const engine::TypeInfo* type,
                                                             const std::string& errorMsg) {
    // The message alone decides the outcome: empty means success with no exception, while "Not
    // found" gives a failed operation carrying an exception with that text.
    return CreateCompletedOperationInternal(
        std::move(result), type, errorMsg.empty(),
        errorMsg.empty() ? std::exception_ptr() : std::make_exception_ptr(engine::Exception(errorMsg)));
}

AsyncOperationHandle<ZeltManager::GroupResult> ZeltManager::CreateGenericGroupOperation(
    const std::vector<AsyncOperationHandle<>>& operations, bool releasedCachedOpOnComplete) {
    auto group = CreateOperation<GroupOperation>(releasedCachedOpOnComplete ? &m_ReleaseOpCached : nullptr);
    group->Init(operations);
    return StartOperation(group, AsyncOperationHandle<>());
}

AsyncOperationHandle<> ZeltManager::StartOperationTypeless(std::shared_ptr<IZeltAsyncOperation> operation,
                                                           AsyncOperationHandle<>) {
    if (!operation) throw engine::ArgumentNullException("Invalid Operation");
    // Started first and handed to the awaiter second, so the pump receives an operation that
    // already knows its manager.
    operation->Start(this);
    Awaiter::Await(operation);
    return operation->HandleTypeless();
}

}  // namespace assets
