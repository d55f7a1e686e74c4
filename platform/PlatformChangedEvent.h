#pragma once
#include "platform/ICmdInit.h"
#include "services/GamePlatform.h"

namespace game {

// Keeps the SDK's app platform in step with the publishing platform: Harmony for
// GamePlatform::Harmony, Android for every other one.
class PlatformChangedEvent final : public ICmdInit {
public:
    void Init() override;

private:
    static void OnPlatformChanged(services::GamePlatform platform);
};

}  // namespace game
