#pragma once
// A set of action maps built from JSON text:
//   {"name": "...", "maps": [{"name": "...", "id": "...",
//     "actions": [{"name": "...", "type": "Value|Button|PassThrough", "id": "...",
//                  "expectedControlType": "..."}], "bindings": [...]}], "controlSchemes": [...]}
// Bindings and control schemes are accepted and ignored: every action reads the installed
// source under its own name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/inputactions/InputActionMap.h"

namespace engine {

class InputActionAsset {
public:
    InputActionAsset() = default;
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // Throws FormatException when the text is no valid action asset.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    InputActionMap& AddActionMap(std::string name, std::string id = {});
    // By name or id; null (or an ArgumentException when asked to throw) when absent.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // By name, id or "map/action"; null (or an ArgumentException when asked) when absent.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    bool Contains(const InputAction* action) const;

    // Every action of every map, in map order.
    std::vector<InputAction*> actions() const;

    bool enabled() const;
    void Enable();
    void Disable();

private:
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

}  // namespace engine
