/*
 * Supplies the black ad as the CallAd step of ShowAdBase::OnEnable.
 */
#include "platform/ShowBlackAd.h"

#include "platform/ADManager.h"

namespace game {

void ShowBlackAd::CallAd() {
    ADManager::Instance::ShowBlackAd();
}

}  // namespace game
