/*
 * Requests the black ad from ADManager when BtnAdBase reports a click.
 */
#include "platform/BtnBlackAD.h"

#include "platform/ADManager.h"

namespace game {

void BtnBlackAD::OnClick() {
    ADManager::Instance::ShowBlackAd();
}

}  // namespace game
