/*
 * Supplies the box ad as the CallAd step of ShowAdBase::OnEnable.
 */
#include "platform/ShowBox.h"

#include "platform/ADManager.h"

namespace game {

void ShowBox::CallAd() {
    ADManager::Instance::ShowBox();
}

}  // namespace game
