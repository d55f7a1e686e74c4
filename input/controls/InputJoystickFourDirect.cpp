#include "input/controls/InputJoystickFourDirect.h"

#include "engine/core/GameObject.h"

namespace game {

namespace {
const engine::Vector2 kDirections[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
}

void InputJoystickFourDirect::Awake() {
    const std::string* keys[4] = {&upKey, &downKey, &leftKey, &rightKey};
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i]) continue;  // a copy brings its own children
        engine::GameObject* child = engine::GameObject::Create(*keys[i], gameObject());
        auto* direct = child->AddComponent<DirectInput>();
        direct->inputKey = *keys[i];
        direct->SetDirect(kDirections[i]);
        direct->Threshold = threshold;
        inputs[i] = direct;
    }
}

void InputJoystickFourDirect::OnValidate() {
    const std::string* keys[4] = {&upKey, &downKey, &leftKey, &rightKey};
    for (size_t i = 0; i < inputs.size(); ++i) {
        DirectInput* direct = inputs[i].get();
        if (!direct) continue;
        direct->inputKey = *keys[i];
        direct->Threshold = threshold;
        direct->gameObject()->SetName(*keys[i]);
    }
}

void InputJoystickFourDirect::Start() {
    SetUpGeometry(gameObject());
}

void InputJoystickFourDirect::OnPointerDown(engine::PointerEventData& eventData) {
    DragTo(eventData);
    processing = true;
}

void InputJoystickFourDirect::OnDrag(engine::PointerEventData& eventData) {
    DragTo(eventData);
}

void InputJoystickFourDirect::OnPointerUp(engine::PointerEventData&) {
    Release();
    CentreHandle();
}

void InputJoystickFourDirect::LateUpdate() {
    if (processing) Feed(input);
}

void InputJoystickFourDirect::OnDisable() {
    Release();
}

void InputJoystickFourDirect::OnDestroy() {
    Release();
}

void InputJoystickFourDirect::Release() {
    if (!processing) return;
    processing = false;
    input = engine::Vector2::zero();
    Feed(input);
}

void InputJoystickFourDirect::Feed(engine::Vector2 value) {
    for (auto& direct : inputs)
        if (DirectInput* d = direct.get()) d->UpdateValue(value);
}

void InputJoystickFourDirect::RemapReferences(const engine::CloneMap& map) {
    RemapGeometry(map);
    for (auto& direct : inputs) map.Remap(direct);
}

}  // namespace game
