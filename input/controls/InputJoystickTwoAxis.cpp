#include "input/controls/InputJoystickTwoAxis.h"

#include "engine/core/GameObject.h"

namespace game {

namespace {
const engine::Vector2 kAxes[2] = {{0, 1}, {1, 0}};
}

void InputJoystickTwoAxis::Awake() {
    const std::string* keys[2] = {&verticalKey, &horizontalKey};
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i]) continue;  // a copy brings its own children
        engine::GameObject* child = engine::GameObject::Create(*keys[i], gameObject());
        auto* axis = child->AddComponent<AxisInput>();
        axis->inputKey = *keys[i];
        axis->SetPositiveAxis(kAxes[i]);
        axis->Threshold = threshold;
        inputs[i] = axis;
    }
}

void InputJoystickTwoAxis::OnValidate() {
    const std::string* keys[2] = {&verticalKey, &horizontalKey};
    for (size_t i = 0; i < inputs.size(); ++i) {
        AxisInput* axis = inputs[i].get();
        if (!axis) continue;
        axis->inputKey = *keys[i];
        axis->Threshold = threshold;
        axis->gameObject()->SetName(*keys[i]);
    }
}

void InputJoystickTwoAxis::Start() {
    SetUpGeometry(gameObject());
}

void InputJoystickTwoAxis::OnPointerDown(engine::PointerEventData& eventData) {
    DragTo(eventData);
    processing = true;
}

void InputJoystickTwoAxis::OnDrag(engine::PointerEventData& eventData) {
    DragTo(eventData);
}

void InputJoystickTwoAxis::OnPointerUp(engine::PointerEventData&) {
    Release();
    CentreHandle();
}

void InputJoystickTwoAxis::LateUpdate() {
    if (processing) Feed(input);
}

void InputJoystickTwoAxis::OnDisable() {
    Release();
}

void InputJoystickTwoAxis::OnDestroy() {
    Release();
}

void InputJoystickTwoAxis::Release() {
    if (!processing) return;
    processing = false;
    input = engine::Vector2::zero();
    Feed(input);
}

void InputJoystickTwoAxis::Feed(engine::Vector2 value) {
    for (auto& axis : inputs)
        if (AxisInput* a = axis.get()) a->UpdateValue(value);
}

void InputJoystickTwoAxis::RemapReferences(const engine::CloneMap& map) {
    RemapGeometry(map);
    for (auto& axis : inputs) map.Remap(axis);
}

}  // namespace game
