/*
 * Creates objects from loaded prefabs and pairs each one with the handle it came from.
 * ProvideInstance records the handle under the new object's instance id, and ReleaseInstance uses
 * that id to release the handle once before destroying the object.
 */
#include "assets/providers/InstanceProvider.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace assets {

engine::GameObject* InstanceProvider::ProvideInstance(ZeltManager&,
                                                      AsyncOperationHandle<engine::Ref<engine::GameObject>> prefabHandle,
                                                      const ZeltInstantiationParameters& instantiateParameters) {
    engine::GameObject* source = prefabHandle.Result().get();
    // Both null returns come before the map is touched, so a failed creation leaves no entry
    // behind.
    if (!source) return nullptr;
    engine::GameObject* instance = instantiateParameters.Instantiate(*source);
    if (!instance) return nullptr;
    // emplace never overwrites, so a handle already stored under this id is kept and the clash is
    // reported by the throw.
    auto [it, added] = m_InstanceObjectToPrefabHandle.emplace(instance->GetInstanceID(), prefabHandle);
    if (!added) throw engine::ArgumentException("An item with the same key has already been added.");
    return instance;
}

void InstanceProvider::ReleaseInstance(ZeltManager&, engine::GameObject* instance) {
    // A null instance is treated as not found: it is logged as "null" and nothing is destroyed.
    auto it = instance ? m_InstanceObjectToPrefabHandle.find(instance->GetInstanceID())
                       : m_InstanceObjectToPrefabHandle.end();
    if (it != m_InstanceObjectToPrefabHandle.end()) {
        // Release goes through the stored handle, so it has to come before the erase that destroys
        // it.
        it->second.Release();
        m_InstanceObjectToPrefabHandle.erase(it);
    } else {
        engine::Log::Warning(fmt::format("Releasing unknown GameObject {0} to InstanceProvider.",
                                         instance ? instance->name() : std::string("null")));
    }
    // Deferred while the game runs; without a runtime there is nothing left to run it.
    if (instance) engine::Destroy(instance);
}

}  // namespace assets
