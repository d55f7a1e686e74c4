/*
 * Supplies the white ad as the CallAd step of ShowAdBase::OnEnable.
 */
#include "platform/ShowWhiteAD.h"

#include "platform/ADManager.h"

namespace game {

void ShowWhiteAD::CallAd() {
    ADManager::Instance::ShowWhiteAd();
}

}  // namespace game
