/*
 * Ties the button on the same object to OnClick. The handler captures a bare this, so OnDestroy
 * must unsubscribe it.
 */
#include "platform/BtnAdBase.h"

#include "engine/core/GameObject.h"

namespace game {

void BtnAdBase::Start() {
    btn = gameObject()->GetComponent<engine::Button>();
    if (btn) clickToken_ = btn->onClick.Subscribe([this] { OnClick(); });
}

void BtnAdBase::OnDestroy() {
    if (btn) btn->onClick.Unsubscribe(clickToken_);
}

}  // namespace game
