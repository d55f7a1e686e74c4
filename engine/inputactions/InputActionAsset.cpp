/*
 * Builds action maps and their actions from JSON text, then finds and switches them as a group.
 * FromJson checks the shape of each level before descending into it; a mismatch throws
 * FormatException, and the partly built asset is released with its unique_ptr. Lookups walk the
 * maps in file order and hand out raw pointers, which callers must not delete.
 */
#include "engine/inputactions/InputActionAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"

namespace engine {

InputActionAsset::~InputActionAsset() = default;

namespace {

// A missing key and a null both read as empty text; another kind of value, such as "id": 5,
// throws.
std::string StringMember(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string())
        throw FormatException(std::string("Input action asset: \"") + key + "\" must be a string");
    return it->get<std::string>();
}

// Empty text, which is also what a missing "type" yields, means Value. The match is
// case-sensitive, so "button" throws.
InputActionType ParseType(const std::string& text) {
    if (text.empty() || text == "Value") return InputActionType::Value;
    if (text == "Button") return InputActionType::Button;
    if (text == "PassThrough") return InputActionType::PassThrough;
    throw FormatException("Input action asset: unknown action type \"" + text + "\"");
}

}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw FormatException(std::string("Input action asset: ") + e.what());
    }
    if (!doc.is_object()) throw FormatException("Input action asset: the text is no JSON object");
    auto asset = std::make_unique<InputActionAsset>();
    asset->name_ = StringMember(doc, "name");
    auto maps = doc.find("maps");
    // No "maps" key gives a named asset without maps, while "maps": null is present but no array
    // and throws below.
    if (maps == doc.end()) return asset;
    if (!maps->is_array()) throw FormatException("Input action asset: \"maps\" must be an array");
    for (const auto& m : *maps) {
        if (!m.is_object()) throw FormatException("Input action asset: a map must be an object");
        InputActionMap& map = asset->AddActionMap(StringMember(m, "name"), StringMember(m, "id"));
        auto actions = m.find("actions");
        if (actions == m.end()) continue;
        if (!actions->is_array()) throw FormatException("Input action asset: \"actions\" must be an array");
        for (const auto& a : *actions) {
            if (!a.is_object()) throw FormatException("Input action asset: an action must be an object");
            map.AddAction(StringMember(a, "name"), ParseType(StringMember(a, "type")), StringMember(a, "id"),
                          StringMember(a, "expectedControlType"));
        }
    }
    return asset;
}

InputActionMap& InputActionAsset::AddActionMap(std::string name, std::string id) {
    // Each map has its own allocation, so the returned reference stays valid when the vector
    // grows.
    maps_.push_back(std::make_unique<InputActionMap>(std::move(name), std::move(id)));
    maps_.back()->asset_ = this;
    return *maps_.back();
}

// Names of all maps are tried before any id, so a map whose name equals another map's id wins.
// Among equal names the first map is returned.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (auto& m : maps_)
        if (m->name() == nameOrId) return m.get();
    std::string_view id = Guid::StripBraces(nameOrId);
    // An empty id would match the first map that was given none.
    if (!id.empty())
        for (auto& m : maps_)
            if (m->id() == id) return m.get();
    if (throwIfNotFound)
        throw ArgumentException("Cannot find action map '" + std::string(nameOrId) + "' in '" + name_ + "'",
                                "nameOrId");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // Splits at the first slash: "Player/Move/Fast" looks for "Move/Fast" in the map "Player".
    // Text with a slash is not tried as a plain action name afterwards.
    if (auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
        // Asked without throwing, so a missing map ends in the error below, which quotes the whole
        // text.
        if (InputActionMap* m = FindActionMap(nameOrId.substr(0, slash)))
            if (InputAction* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        for (auto& m : maps_)
            if (InputAction* a = m->FindAction(nameOrId)) return a;
    }
    if (throwIfNotFound)
        throw ArgumentException("No action named '" + std::string(nameOrId) + "' in '" + name_ + "'",
                                "actionNameOrId");
    return nullptr;
}

// Compares addresses only; the given action is not dereferenced.
bool InputActionAsset::Contains(const InputAction* action) const {
    if (!action) return false;
    for (auto& m : maps_)
        for (auto& a : m->actions())
            if (a.get() == action) return true;
    return false;
}

std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (auto& m : maps_)
        for (auto& a : m->actions()) out.push_back(a.get());
    return out;
}

// One enabled map is enough; an asset without maps counts as disabled.
bool InputActionAsset::enabled() const {
    for (auto& m : maps_)
        if (m->enabled()) return true;
    return false;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

}  // namespace engine
