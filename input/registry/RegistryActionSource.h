#pragma once
// Binds the input action library to the registry: every action reads the registry under
// its own name, phase changes are stamped with the input clock, and the actions are
// evaluated once per frame from the clock's update.
#include "engine/inputactions/InputActionSource.h"

namespace game {

class RegistryActionSource final : public engine::InputActionSource {
public:
    // Installs the one source and hooks the evaluation to InputTimer::OnUpdate (once).
    static void Install();

    float ReadFloat(std::string_view key) override;
    engine::Vector2 ReadVector2(std::string_view key) override;
    bool IsPressed(std::string_view key) override;
    bool WasPressedThisFrame(std::string_view key) override;
    bool WasReleasedThisFrame(std::string_view key) override;
    bool WasPerformedThisFrame(std::string_view key) override;
    double CurrentTime() const override;
    int FrameCount() const override;
};

}  // namespace game
