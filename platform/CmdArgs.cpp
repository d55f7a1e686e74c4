/*
 * Checks and converts the text arguments of host commands, reporting bad input by exception.
 */
#include "platform/CmdArgs.h"

#include <charconv>

#include "engine/core/Exceptions.h"
#include "platform/CmdException.h"

namespace game {
namespace {
// Folds only A-Z, independent of locale. Both strings must end together: "Tru" against "True"
// stops at i = 3 with 'e' left over, so it fails.
bool EqualsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && !b[i];
}
}  // namespace

void CmdArgs::CheckCount(const std::vector<std::string>& value) {
    if (value.size() > 1) throw CmdException();
}

bool CmdArgs::ParseBool(const std::string& text) {
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    throw engine::FormatException("String '" + text + "' was not recognized as a valid Boolean.");
}

// from_chars takes a leading minus but no plus or blanks, and stops at the first non-digit. "12x"
// therefore yields 12 with end at the x, which the end check rejects; "2147483648" fails with a
// range error.
int32_t CmdArgs::ParseInt32(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw engine::FormatException("The input string '" + text + "' was not in a correct format.");
    return value;
}

}  // namespace game
