#pragma once
// The library's process-wide state: the installed input source and the live actions.
// Update evaluates, in creation and map order, a snapshot of the enabled actions that
// have callbacks; whoever owns the frame calls it once per frame.
#include <memory>
#include <vector>

#include "engine/inputactions/InputAction.h"
#include "engine/inputactions/InputActionSource.h"

namespace engine {

class InputActionSystem {
public:
    // Not owned; null uninstalls. Actions read as nothing without a source.
    static void SetSource(InputActionSource* source);
    static InputActionSource* Source();

    static void Update();

    // Actions join on creation and leave when their asset goes.
    static void Register(const std::shared_ptr<InputAction>& action);
    static void Unregister(const InputAction* action);
    static size_t ActionCount();
};

}  // namespace engine
