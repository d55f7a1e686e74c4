#pragma once
// The ad SDK's own log: one log function writing plain entries to the engine's log, and
// rich-text colour markup ("<color=green>success</color>") for its lines.
#include <string>
#include <string_view>

namespace services {

class SdkLog {
public:
    static void Log(std::string_view text);
    // Wraps `text` in colour markup; `color` is a colour name or "#rrggbb".
    static std::string Color(std::string_view text, std::string_view color);
};

}  // namespace services
