/*
 * Buttons push their directions into value while held, and Update takes the sum out once per
 * frame. Value is therefore an accumulator between two updates and not a lasting reading.
 */
#pragma once
// Posts, every frame while shown, the normalised sum of the directions of its held buttons.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "input/controls/ButtonInput.h"
#include "input/registry/IDisplayable.h"
#include "input/registry/InputBase.h"

namespace game {

class InputTwoAxis final : public engine::ComponentT<InputTwoAxis, InputBase>, public IDisplayable {
public:
    struct Entry {
        engine::Ref<ButtonInput> button;
        // Added to value on each onHeld call. OnAwake copies it, so changes made after that have
        // no effect.
        engine::Vector2 direct;
    };

    std::string key = "Move";
    bool autoHide = false;
    std::vector<Entry> buttons;
    engine::Vector2 value;
    bool updateValue = false;

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    // Hooks up the entries present at this moment; entries without a button are skipped.
    void OnAwake() override;
    // Drops whatever has gathered since the last Update and posts zero.
    void Release() override;
    bool DisplayWhenRequest() const override { return autoHide; }
    bool Display() const override;
    void SetDisplay(bool show) override;

    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
