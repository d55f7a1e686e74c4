#pragma once
// Posts, every frame while shown, the sum of the directions of its held buttons.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "input/controls/ButtonInput.h"
#include "input/registry/IDisplayable.h"
#include "input/registry/InputBase.h"

namespace game {

class InputOneAxis final : public engine::ComponentT<InputOneAxis, InputBase>, public IDisplayable {
public:
    struct Entry {
        engine::Ref<ButtonInput> button;
        // Added to the value in every frame the button is held.
        float direct = 0;
    };

    std::string key = "Move";
    bool autoHide = false;
    std::vector<Entry> buttons;
    float value = 0;
    bool updateValue = false;

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void OnAwake() override;
    void Release() override;
    bool DisplayWhenRequest() const override { return autoHide; }
    bool Display() const override;
    void SetDisplay(bool show) override;

    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
