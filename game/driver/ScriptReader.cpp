#include "game/driver/ScriptReader.h"

namespace game::driver {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

std::string ScriptReader::Clean(std::string raw) {
    // Scripts written on other systems end their lines with CR LF.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t start = 0;
    while (start < raw.size() && IsBlank(raw[start])) ++start;
    raw.erase(0, start);
    // The host's text is kept as it is, blanks and `#` included.
    if (raw.rfind("host", 0) == 0 && (raw.size() == 4 || raw[4] == ' ')) return raw;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '#' && (i == 0 || IsBlank(raw[i - 1]))) {
            raw.erase(i);
            break;
        }
    }
    while (!raw.empty() && IsBlank(raw.back())) raw.pop_back();
    return raw;
}

bool ScriptReader::Next(ScriptLine& line) {
    std::string raw;
    while (std::getline(in_, raw)) {
        ++number_;
        std::string text = Clean(std::move(raw));
        if (text.empty()) continue;
        line.number = number_;
        line.text = std::move(text);
        return true;
    }
    return false;
}

}  // namespace game::driver
