/*
 * Reads or replaces the platform in the shared ad settings, and passes a replacement on to the
 * subscribers of a static event.
 */
#include "platform/SetPlatform.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "platform/AutoAdSettings.h"
#include "platform/CmdArgs.h"

namespace game {

engine::Event<services::GamePlatform> SetPlatform::OnPlatformChanged;

void SetPlatform::Execute(const std::vector<std::string>& value) {
    CmdArgs::CheckCount(value);
    AutoAdSettings& settings = AutoAdSettings::Required();
    if (value.empty()) {
        engine::Log::Info("Current Platform:" + services::ToString(settings.platform));
        return;
    }
    auto parsed = services::ParseGamePlatform(value[0]);
    // Thrown before anything is stored, so an unknown name keeps the old platform and announces
    // nothing.
    if (!parsed) throw engine::ArgumentException("Requested value '" + value[0] + "' was not found.");
    settings.platform = *parsed;
    // Comes after the store, so handlers that read the settings find the new value.
    OnPlatformChanged.Invoke(*parsed);
}

}  // namespace game
