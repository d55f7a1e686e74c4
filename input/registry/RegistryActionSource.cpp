/*
 * Answers the action library's questions by forwarding them to the registry and the input clock.
 * The source itself holds no input state. Install must run again for each new set of engine
 * services, since the source object belongs to them.
 */
#include "input/registry/RegistryActionSource.h"

#include "engine/core/EngineServices.h"

#include "engine/inputactions/InputActionSystem.h"
#include "input/registry/InputCtrl.h"
#include "input/registry/InputTimer.h"

namespace game {

void RegistryActionSource::Install() {
    RegistryActionSource& source = engine::EngineServices::Current().Get<RegistryActionSource>();
    // The clock's update event is process-wide: hook it once.
    static const bool hooked = [] {
        // The lambda captures nothing, so it stays valid when the engine services and their source
        // are replaced.
        InputTimer::OnUpdate += [] { engine::InputActionSystem::Update(); };
        return true;
    }();
    (void)hooked;
    // Done on every call, unlike the hook, so the library reads through the current source.
    engine::InputActionSystem::SetSource(&source);
}

float RegistryActionSource::ReadFloat(std::string_view key) {
    return InputCtrl::GetValue<float>(key);
}
engine::Vector2 RegistryActionSource::ReadVector2(std::string_view key) {
    return InputCtrl::GetAxis2D(key);
}
bool RegistryActionSource::IsPressed(std::string_view key) {
    return InputCtrl::IsPressed(key);
}
bool RegistryActionSource::WasPressedThisFrame(std::string_view key) {
    return InputCtrl::WasPressedThisFrame(key);
}
bool RegistryActionSource::WasReleasedThisFrame(std::string_view key) {
    return InputCtrl::WasReleasedThisFrame(key);
}
bool RegistryActionSource::WasPerformedThisFrame(std::string_view key) {
    return InputCtrl::WasPerformedThisFrame(key);
}

double RegistryActionSource::CurrentTime() const {
    InputTimer* clock = InputTimer::Instance.get();
    // Before InputTimer::Init has set the instance there is no clock, and time reads as 0.
    return clock ? clock->CurrentTime : 0.0;
}

int RegistryActionSource::FrameCount() const {
    InputTimer* clock = InputTimer::Instance.get();
    return clock ? clock->FrameCount : 0;
}

}  // namespace game
