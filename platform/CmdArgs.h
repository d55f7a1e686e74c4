#pragma once
// Argument parsing shared by the host commands. Each throws on text it cannot read.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct CmdArgs {
    // Commands take one argument or none; more is an error (CmdException, no message).
    static void CheckCount(const std::vector<std::string>& value);
    // "True" or "False", letter case ignored.
    static bool ParseBool(const std::string& text);
    // A decimal 32-bit integer.
    static int32_t ParseInt32(const std::string& text);
};

}  // namespace game
