/*
 * Contract for loading a scene and for unloading it again, where both directions answer with an
 * operation handle, so completion and failure are read from the handle.
 */
#pragma once
// Loads and unloads scenes for the package.
#include <cstdint>
#include <memory>

#include "assets/IZeltLocation.h"
#include "assets/UnloadSceneOptions.h"
#include "assets/ZeltSceneInstance.h"
#include "assets/operations/AsyncOperationHandle.h"
#include "engine/core/SceneManager.h"

namespace assets {

class ZeltManager;

class IZeltSceneProvider {
public:
    virtual ~IZeltSceneProvider() = default;

    virtual AsyncOperationHandle<ZeltSceneInstance> ProvideScene(ZeltManager& manager,
                                                                std::shared_ptr<IZeltLocation> location,
                                                                engine::LoadSceneMode loadMode, bool activateOnLoad,
                                                                int32_t priority) = 0;
    // Takes the handle the load returned rather than a ZeltSceneInstance, so a caller holding just
    // the instance has to find its handle first.
    virtual AsyncOperationHandle<ZeltSceneInstance> ReleaseScene(ZeltManager& manager,
                                                                AsyncOperationHandle<ZeltSceneInstance> sceneLoadHandle) = 0;
    // ZeltImpl::InternalUnloadScene calls this form, with UnloadSceneOptions::None when the
    // facade's caller named no options.
    virtual AsyncOperationHandle<ZeltSceneInstance> ReleaseScene(ZeltManager& manager,
                                                                AsyncOperationHandle<ZeltSceneInstance> sceneLoadHandle,
                                                                UnloadSceneOptions unloadOptions) = 0;
};

}  // namespace assets
