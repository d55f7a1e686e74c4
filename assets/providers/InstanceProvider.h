#pragma once
// Makes scene objects from loaded templates and destroys them again, remembering which
// template handle each object came from so releasing the object releases its template.
#include <cstdint>
#include <unordered_map>

#include "assets/IZeltInstanceProvider.h"

namespace assets {

class InstanceProvider : public IZeltInstanceProvider {
public:
    // Null when the template handle holds no object.
    engine::GameObject* ProvideInstance(ZeltManager& manager,
                                        AsyncOperationHandle<engine::Ref<engine::GameObject>> prefabHandle,
                                        const ZeltInstantiationParameters& instantiateParameters) override;
    // An object this provider did not make is warned about and destroyed anyway.
    void ReleaseInstance(ZeltManager& manager, engine::GameObject* instance) override;

    size_t InstanceCount() const { return m_InstanceObjectToPrefabHandle.size(); }

private:
    // By the object's instance id, which no later object reuses.
    std::unordered_map<uint64_t, AsyncOperationHandle<engine::Ref<engine::GameObject>>> m_InstanceObjectToPrefabHandle;
};

}  // namespace assets
