/*
 * Reads or switches the eye-rest reminder. The count check and the parsing come before the setter,
 * so a rejected argument leaves the reminder unchanged.
 */
#include "platform/EyePanel.h"

#include "engine/core/Log.h"
#include "platform/CmdArgs.h"
#include "services/EyeRestPanel.h"

namespace game {

void EyePanel::Execute(const std::vector<std::string>& value) {
    CmdArgs::CheckCount(value);
    if (value.empty()) {
        engine::Log::Info(services::EyeRestPanel::enabled() ? "True" : "False");
        return;
    }
    services::EyeRestPanel::SetEnabled(CmdArgs::ParseBool(value[0]));
}

}  // namespace game
