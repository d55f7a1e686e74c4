/*
 * Requests the box ad from ADManager when BtnAdBase reports a click.
 */
#include "platform/BtnBox.h"

#include "platform/ADManager.h"

namespace game {

void BtnBox::OnClick() {
    ADManager::Instance::ShowBox();
}

}  // namespace game
