/*
 * Builds and runs a group of actions that the map holds by shared pointer in insertion order.
 * AddAction links each new action to its map and registers it with InputActionSystem; the
 * destructor cuts that link again. Enabling, disabling and lookup walk the same list.
 */
#include "engine/inputactions/InputActionMap.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/inputactions/InputActionSystem.h"

namespace engine {

InputActionMap::InputActionMap(std::string name, std::string id)
    : name_(std::move(name)), id_(std::move(id)) {}

InputActionMap::~InputActionMap() {
    // An action kept alive by a running evaluation must not reach back into this map.
    for (auto& a : actions_) a->Detach();
}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string id,
                                       std::string expectedControlType) {
    auto action =
        std::make_shared<InputAction>(std::move(name), type, std::move(id), std::move(expectedControlType));
    // Set before Register, so the system receives an action that already knows its map.
    action->map_ = this;
    actions_.push_back(action);
    InputActionSystem::Register(action);
    return *action;
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (auto& a : actions_)
        if (a->name() == nameOrId) return a.get();
    // Ids are compared only after no name matched, so a name wins over an equal id. An empty
    // search text cannot match an action without an id.
    std::string_view id = Guid::StripBraces(nameOrId);
    if (!id.empty())
        for (auto& a : actions_)
            if (a->id() == id) return a.get();
    if (throwIfNotFound)
        throw ArgumentException("No action '" + std::string(nameOrId) + "' in map '" + name_ + "'",
                                "actionNameOrId");
    return nullptr;
}

// A partly enabled map counts as enabled, an empty one does not.
bool InputActionMap::enabled() const {
    for (auto& a : actions_)
        if (a->enabled()) return true;
    return false;
}

void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
    for (auto& a : actions_) a->Disable();
}

}  // namespace engine
