/*
 * Reads or overwrites the orientation in the shared ad settings, depending on whether an argument
 * came.
 */
#include "platform/SetOrientation.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/AutoAdSettings.h"
#include "platform/CmdArgs.h"

namespace game {

void SetOrientation::Execute(const std::vector<std::string>& value) {
    CmdArgs::CheckCount(value);
    AutoAdSettings& settings = AutoAdSettings::Required();
    if (value.empty()) {
        engine::Log::Info(std::to_string(settings.orientation));
        return;
    }
    // The parse finishes before the assignment, so if it throws the old number stays.
    settings.orientation = CmdArgs::ParseInt32(value[0]);
}

}  // namespace game
