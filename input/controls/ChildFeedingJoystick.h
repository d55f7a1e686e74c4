#pragma once
// An on-screen joystick that posts nothing itself: it feeds its deflection, every frame
// while held, to N child inputs made on creation (one child object per key). Lifting feeds
// (0, 0), so the children post 0 and stay pressed. `Self` names the keys (`Keys()`) and
// sets a child's own direction (`Configure(child, index)`).
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "input/controls/JoystickGeometry.h"
#include "input/registry/InputExecutionOrder.h"

namespace game {

template <class Self, class Child, size_t N>
class ChildFeedingJoystick : public engine::ComponentT<Self, engine::UIBehaviour>,
                             public JoystickGeometry,
                             public engine::IPointerDownHandler,
                             public engine::IDragHandler,
                             public engine::IPointerUpHandler {
public:
    float threshold;  // 0 to 1, passed to the children
    // In the order of Self's keys; made on creation.
    std::array<engine::Ref<Child>, N> inputs;

    int ExecutionOrder() const override { return kInputControlExecutionOrder; }

    void OnPointerDown(engine::PointerEventData& eventData) override {
        DragTo(eventData);
        processing = true;
    }
    void OnDrag(engine::PointerEventData& eventData) override { DragTo(eventData); }
    void OnPointerUp(engine::PointerEventData&) override {
        Release();
        CentreHandle();
    }

    // After the keys or the threshold were edited: the children take them.
    void OnValidate() {
        const auto keys = self().Keys();
        for (size_t i = 0; i < N; ++i) {
            Child* child = inputs[i].get();
            if (!child) continue;
            child->inputKey = *keys[i];
            child->Threshold = threshold;
            child->gameObject()->SetName(*keys[i]);
        }
    }

    void Awake() override {
        const auto keys = self().Keys();
        for (size_t i = 0; i < N; ++i) {
            if (inputs[i]) continue;  // a copy brings its own children
            engine::GameObject* object = engine::GameObject::Create(*keys[i], this->gameObject());
            auto* child = object->template AddComponent<Child>();
            child->inputKey = *keys[i];
            Self::Configure(*child, i);
            child->Threshold = threshold;
            inputs[i] = child;
        }
    }
    void Start() override { SetUpGeometry(this->gameObject()); }
    void LateUpdate() override {
        if (processing) Feed(input);
    }
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }
    void RemapReferences(const engine::CloneMap& map) override {
        RemapGeometry(map);
        for (auto& child : inputs) map.Remap(child);
    }

protected:
    explicit ChildFeedingJoystick(float defaultThreshold) : threshold(defaultThreshold) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
    void Feed(engine::Vector2 value) {
        for (auto& child : inputs)
            if (Child* c = child.get()) c->UpdateValue(value);
    }
    void Release() {
        if (!processing) return;
        processing = false;
        input = engine::Vector2::zero();
        Feed(input);
    }
};

}  // namespace game
