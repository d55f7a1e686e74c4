/*
 * Turns a key code into its name. Letters, digits and function keys are looked up in tables by
 * their distance from the first code of the range, and the remaining named keys go through a
 * switch. The returned views point at string literals, so callers may keep them without copying.
 */
#include "input/registry/KeyCode.h"

#include <array>
#include <string>

namespace game {

std::string_view KeyCodeName(KeyCode code) {
    // Each table must keep the order of its enum range, because the position alone selects the
    // name.
    static constexpr std::array<std::string_view, 26> kLetters{"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                               "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                               "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static constexpr std::array<std::string_view, 10> kDigits{
        "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
    static constexpr std::array<std::string_view, 12> kFunctions{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                                 "F7", "F8", "F9", "F10", "F11", "F12"};
    const int v = int(code);
    // Relies on A to Z being consecutive: C is 2 past A and picks the third entry, "C". The range
    // check keeps the index within the 26 names.
    if (v >= int(KeyCode::A) && v <= int(KeyCode::Z)) return kLetters[size_t(v - int(KeyCode::A))];
    if (v >= int(KeyCode::Alpha0) && v <= int(KeyCode::Alpha9))
        return kDigits[size_t(v - int(KeyCode::Alpha0))];
    // The names start at 1 but the index at 0, so F10 is entry 9.
    if (v >= int(KeyCode::F1) && v <= int(KeyCode::F12)) return kFunctions[size_t(v - int(KeyCode::F1))];
    // These codes are named one by one, so a new key outside the three ranges needs its own case.
    switch (code) {
        case KeyCode::None:
            return "None";
        case KeyCode::Backspace:
            return "Backspace";
        case KeyCode::Tab:
            return "Tab";
        case KeyCode::Return:
            return "Return";
        case KeyCode::Escape:
            return "Escape";
        case KeyCode::Space:
            return "Space";
        case KeyCode::Delete:
            return "Delete";
        case KeyCode::UpArrow:
            return "UpArrow";
        case KeyCode::DownArrow:
            return "DownArrow";
        case KeyCode::RightArrow:
            return "RightArrow";
        case KeyCode::LeftArrow:
            return "LeftArrow";
        case KeyCode::RightShift:
            return "RightShift";
        case KeyCode::LeftShift:
            return "LeftShift";
        case KeyCode::RightControl:
            return "RightControl";
        case KeyCode::LeftControl:
            return "LeftControl";
        case KeyCode::RightAlt:
            return "RightAlt";
        case KeyCode::LeftAlt:
            return "LeftAlt";
        case KeyCode::Mouse0:
            return "Mouse0";
        case KeyCode::Mouse1:
            return "Mouse1";
        case KeyCode::Mouse2:
            return "Mouse2";
        default:
            // A code without a name gives an empty view whose data pointer is null, so check for
            // empty before passing it to C string functions. This differs from KeyCode::None,
            // which has the name "None".
            return {};
    }
}

}  // namespace game
