/*
 * Subscribes to SetPlatform's change event and translates the publishing platform into the SDK's
 * app platform. The handler is static, so the subscription does not depend on this object's
 * lifetime.
 */
#include "platform/PlatformChangedEvent.h"

#include "platform/SetPlatform.h"
#include "services/AdSdk.h"

namespace game {

void PlatformChangedEvent::OnPlatformChanged(services::GamePlatform platform) {
    services::AdSdk::SetCurrentAppPlatform(platform == services::GamePlatform::Harmony
                                               ? services::AppPlatform::Harmony
                                               : services::AppPlatform::Android);
}

void PlatformChangedEvent::Init() {
    SetPlatform::OnPlatformChanged += &PlatformChangedEvent::OnPlatformChanged;
}

}  // namespace game
