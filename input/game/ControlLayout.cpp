/*
 * Every change of layout ends in Show, which records the current value and activates one root
 * while deactivating the other. Awake restores the stored choice, SetLayout stores a new one
 * before showing it, and ShowForRun skips the storing. The by-name and toggle entries both go
 * through SetLayout, so they store as well.
 */
#include "input/game/ControlLayout.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace game {

ControlLayout* ControlLayout::Find() {
    engine::GameObject* go = engine::GameObject::Find(kObjectName);
    return go ? go->GetComponent<ControlLayout>() : nullptr;
}

const char* ControlLayout::Name(int layout) {
    switch (layout) {
        case Row:
            return "row";
        case Stick:
            return "stick";
        default:
            return "";
    }
}

std::optional<int> ControlLayout::FromName(std::string_view name) {
    // The match is exact and case-sensitive: "Row" gives no layout.
    if (name == "row") return Row;
    if (name == "stick") return Stick;
    return std::nullopt;
}

void ControlLayout::Awake() {
    // A stored value this build does not know (a newer build's layout) shows the row.
    const int stored = engine::Preferences::GetInt(kPreferenceKey, Row);
    // The fallback is only shown, not written back, so the unknown stored value survives until
    // SetLayout is called.
    Show(Known(stored) ? stored : Row);
}

void ControlLayout::SetLayout(int layout) {
    if (!Known(layout)) {
        engine::Log::Warning("ControlLayout: there is no layout " + std::to_string(layout));
        return;
    }
    engine::Preferences::SetInt(kPreferenceKey, layout);
    Show(layout);
}

void ControlLayout::SetLayoutByName(const std::string& name) {
    if (std::optional<int> layout = FromName(name)) {
        SetLayout(*layout);
        return;
    }
    engine::Log::Warning("ControlLayout: there is no layout " + name);
}

void ControlLayout::ToggleLayout() {
    // The toggle starts from what is shown, not from what is stored: with Row stored and Stick
    // shown by ShowForRun, it shows and stores Row.
    SetLayout(current_ == Row ? Stick : Row);
}

void ControlLayout::ShowForRun(int layout) {
    // Unlike SetLayout, an unknown value is dropped without a log line.
    if (Known(layout)) Show(layout);
}

void ControlLayout::Show(int layout) {
    current_ = layout;
    // Hiding a layout releases whatever its controls held.
    if (engine::GameObject* r = row.get()) r->SetActive(layout == Row);
    if (engine::GameObject* s = stick.get()) s->SetActive(layout == Stick);
}

const engine::MethodTable* ControlLayout::Methods() const {
    static const engine::MethodTable table = engine::MethodTable()
                                                 .Add("SetLayout", &ControlLayout::SetLayout)
                                                 .Add("SetLayoutByName", &ControlLayout::SetLayoutByName)
                                                 .Add("ToggleLayout", &ControlLayout::ToggleLayout);
    return &table;
}

void ControlLayout::RemapReferences(const engine::CloneMap& map) {
    map.Remap(row);
    map.Remap(stick);
}

}  // namespace game
