#pragma once
// Which on-screen layout a touch screen shows: the row of buttons (the default) or the
// stick with the circle of buttons. The choice is kept in the preferences; a run may show
// another layout without storing it (the command line's --layout).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class ControlLayout final : public engine::BehaviourT<ControlLayout> {
public:
    static constexpr const char* kObjectName = "ControlLayout";
    static constexpr const char* kPreferenceKey = "controlLayout";
    static constexpr int Row = 0;
    static constexpr int Stick = 1;

    // "row" or "stick"; empty for anything else.
    static const char* Name(int layout);
    static std::optional<int> FromName(std::string_view name);
    static bool Known(int layout) { return layout == Row || layout == Stick; }
    // The chooser of the loaded scene (the object named kObjectName); null without one.
    static ControlLayout* Find();

    // The roots of the two layouts; the one not chosen is hidden.
    engine::Ref<engine::GameObject> row;
    engine::Ref<engine::GameObject> stick;

    int Layout() const { return current_; }
    const char* LayoutName() const { return Name(current_); }
    // Shows the layout and stores the choice. An unknown value is logged and ignored.
    void SetLayout(int layout);
    void SetLayoutByName(const std::string& name);
    // Row to stick and back, stored.
    void ToggleLayout();
    // Shows the layout for this run only; the stored choice stays.
    void ShowForRun(int layout);

    void Awake() override;
    const engine::MethodTable* Methods() const override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Show(int layout);
    int current_ = Row;
};

}  // namespace game
