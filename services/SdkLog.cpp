/*
 * Passes text unchanged to the engine log at info level and builds colour tags by plain
 * concatenation into one string.
 */
#include "services/SdkLog.h"

#include "engine/core/Log.h"

namespace services {

void SdkLog::Log(std::string_view text) {
    engine::Log::Info(text);
}

std::string SdkLog::Color(std::string_view text, std::string_view color) {
    std::string out = "<color=";
    out.append(color).append(">").append(text).append("</color>");
    return out;
}

}  // namespace services
