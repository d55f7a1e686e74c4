#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class Sprite;
class Text;

// A choice among options. The caption shows the chosen option; a click opens a list of
// the options below the control (over everything else on its canvas); choosing one, or
// clicking anywhere else, closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
        OptionData() = default;
        OptionData(std::string t, std::shared_ptr<Sprite> i = nullptr) : text(std::move(t)), image(std::move(i)) {}  // NOLINT
    };

    Dropdown() = default;
    // Listeners and an open list are not copied.
    Dropdown(const Dropdown& other);

    Ref<Text> captionText;
    Ref<Image> captionImage;
    Event<int> onValueChanged;
    // Height of one row of the open list, in canvas units; 0 takes the control's height.
    float itemHeight = 0;

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Removes every option; the value returns to 0.
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; ignored while there are none. Raises onValueChanged and
    // refreshes the caption when the value changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    // The caption takes the chosen option's text and image.
    void RefreshShownValue();

    bool IsExpanded() const { return list_.get() != nullptr; }
    void Show();
    void Hide();
    // The open list (null when closed).
    GameObject* listObject() const { return list_.get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    // Opens the list, as a click does; the open list holds the focus until it closes.
    void OnSubmit() override { Show(); }
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Dropdown>(*this); }

private:
    void Set(int v, bool notify);
    void Choose(int index);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine
