#pragma once
// The base of every control that posts into the registry: it registers itself on
// creation and posts its neutral value (Release) when disabled or destroyed.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"
#include "input/registry/IInputBase.h"
#include "input/registry/InputState.h"
#include "input/registry/InputValue.h"

namespace game {

class InputBase : public engine::UIBehaviour, public virtual IInputBase {
public:
    InputBase() = default;
    InputBase(const InputBase& other) : engine::UIBehaviour(other) {}

    bool Invalid() const override { return !IsAlive(); }
    const std::string& InputKey() const override = 0;
    virtual void SetInputKey(std::string key) = 0;
    const engine::Object* InputObject() const override { return this; }

    // Called on creation, right after the control has registered itself.
    virtual void OnAwake() {}
    // Posts the neutral value with state Release.
    virtual void Release() = 0;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The object of the nearest RootMark on this object or above it; this object without one.
    engine::GameObject* Root() const;
    void PostValue(InputState state, InputValue value);

    // "<object> (<type>), InputKey: <key>"
    std::string ToString() const;
};

}  // namespace game
