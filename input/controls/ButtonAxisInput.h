#pragma once
// A control that posts, every frame while shown, what its held buttons add up to: each
// button adds its direction in every frame it is held, and the sum starts again from zero
// after each post. The kinds differ by the value's type and by how the sum is posted.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "input/controls/ButtonInput.h"
#include "input/registry/IDisplayable.h"
#include "input/registry/InputBase.h"

namespace game {

template <class Kind, class V>
class ButtonAxisInput : public engine::ComponentT<Kind, InputBase>, public IDisplayable {
public:
    struct Entry {
        engine::Ref<ButtonInput> button;
        // Added to the value in every frame the button is held.
        V direct{};
    };

    std::string key = "Move";
    bool autoHide = false;
    std::vector<Entry> buttons;
    V value{};
    bool updateValue = false;

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    bool DisplayWhenRequest() const override { return autoHide; }
    bool Display() const override { return this->gameObject()->activeInHierarchy(); }
    void SetDisplay(bool show) override { this->gameObject()->SetActive(show); }

    void OnAwake() override {
        for (auto& entry : buttons) {
            ButtonInput* button = entry.button.get();
            if (!button) continue;
            button->onHeld += [self = engine::Ref<Kind>(static_cast<Kind*>(this)), direct = entry.direct] {
                if (self) self->value += direct;
            };
        }
    }

    void Update() override {
        this->PostValue(InputState::Input, Kind::Posted(value));
        value = V{};
    }

    void Release() override {
        value = V{};
        this->PostValue(InputState::Release, value);
    }

    void RemapReferences(const engine::CloneMap& map) override {
        InputBase::RemapReferences(map);
        for (auto& e : buttons) map.Remap(e.button);
    }
};

}  // namespace game
