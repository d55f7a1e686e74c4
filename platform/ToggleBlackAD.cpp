/*
 * Ties a toggle to the black ad: Start subscribes to the toggle found on the same object, and
 * OnDestroy ends that subscription with the kept token.
 */
#include "platform/ToggleBlackAD.h"

#include "engine/core/GameObject.h"
#include "platform/ADManager.h"

namespace game {

void ToggleBlackAD::Start() {
    toggle = gameObject()->GetComponent<engine::Toggle>();
    if (toggle) changeToken_ = toggle->onValueChanged.Subscribe([this](bool isOn) { OnValueChanged(isOn); });
}

void ToggleBlackAD::OnDestroy() {
    // The handler captures this, so it must not outlive the component.
    if (toggle) toggle->onValueChanged.Unsubscribe(changeToken_);
}

void ToggleBlackAD::OnValueChanged(bool isOn) {
    if (isOn) ADManager::Instance::ShowBlackAd();
}

}  // namespace game
