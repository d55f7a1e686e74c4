#pragma once
// A named group of actions, enabled and disabled together.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/inputactions/InputAction.h"
#include "engine/inputactions/InputActionCallbackList.h"

namespace engine {

class InputActionAsset;

class InputActionMap {
public:
    InputActionMap(std::string name, std::string id);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset* asset() const { return asset_; }

    // In map order.
    const std::vector<std::shared_ptr<InputAction>>& actions() const { return actions_; }
    InputAction& AddAction(std::string name, InputActionType type, std::string id = {},
                           std::string expectedControlType = {});
    // By name or id; null (or an ArgumentException when asked to throw) when absent.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    // Whether any of its actions is enabled.
    bool enabled() const;
    void Enable();
    void Disable();

    // Runs after the callbacks of every phase change of one of its actions.
    InputActionCallbackList actionTriggered;

private:
    friend class InputActionAsset;
    friend class InputAction;
    std::string name_;
    std::string id_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::shared_ptr<InputAction>> actions_;
};

}  // namespace engine
