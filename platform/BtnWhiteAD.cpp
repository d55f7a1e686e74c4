/*
 * Requests the white ad from ADManager when BtnAdBase reports a click.
 */
#include "platform/BtnWhiteAD.h"

#include "platform/ADManager.h"

namespace game {

void BtnWhiteAD::OnClick() {
    ADManager::Instance::ShowWhiteAd();
}

}  // namespace game
