#pragma once
// Makes scene objects from loaded templates and takes them back.
#include "assets/ZeltInstantiationParameters.h"
#include "assets/operations/AsyncOperationHandle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace assets {

class ZeltManager;

class IZeltInstanceProvider {
public:
    virtual ~IZeltInstanceProvider() = default;

    // The new scene object made from the template `prefabHandle` loaded, or null.
    virtual engine::GameObject* ProvideInstance(ZeltManager& manager,
                                                AsyncOperationHandle<engine::Ref<engine::GameObject>> prefabHandle,
                                                const ZeltInstantiationParameters& instantiateParameters) = 0;
    // `instance` may be null.
    virtual void ReleaseInstance(ZeltManager& manager, engine::GameObject* instance) = 0;
};

}  // namespace assets
