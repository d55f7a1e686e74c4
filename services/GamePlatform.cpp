/*
 * Converts publishing platforms to text and back through one name table, searched in order both
 * ways. A value outside the table is written as a decimal number, which parses back to the same
 * value.
 */
#include "services/GamePlatform.h"

#include <array>
#include <charconv>
#include <utility>

namespace services {
namespace {
// A new enum value needs an entry here and a larger array size; without the entry it prints as its
// number and its name does not parse.
constexpr std::array<std::pair<std::string_view, GamePlatform>, 19> kNames{{
    {"Hw", GamePlatform::Hw},
    {"HwOverseas", GamePlatform::HwOverseas},
    {"Oppo", GamePlatform::Oppo},
    {"Vivo", GamePlatform::Vivo},
    {"Google", GamePlatform::Google},
    {"Toutiao", GamePlatform::Toutiao},
    {"Xm", GamePlatform::Xm},
    {"Mz", GamePlatform::Mz},
    {"Harmony", GamePlatform::Harmony},
    {"HwQg", GamePlatform::HwQg},
    {"OppoQg", GamePlatform::OppoQg},
    {"VivoQg", GamePlatform::VivoQg},
    {"Qq", GamePlatform::Qq},
    {"Wx", GamePlatform::Wx},
    {"Bilibili", GamePlatform::Bilibili},
    {"Zfb", GamePlatform::Zfb},
    {"BdQg", GamePlatform::BdQg},
    {"TtoQg", GamePlatform::TtoQg},
    {"W4399", GamePlatform::W4399},
}};
}  // namespace

std::string ToString(GamePlatform platform) {
    for (auto& [name, value] : kNames)
        if (value == platform) return std::string(name);
    return std::to_string(int32_t(platform));
}

std::optional<GamePlatform> ParseGamePlatform(std::string_view text) {
    for (auto& [name, value] : kNames)
        if (name == text) return value;
    if (text.empty()) return std::nullopt;
    int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text: "104" gives Google, while "104x" stops early and " 104"
    // or "+104" fails at the start.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return GamePlatform(number);
}

}  // namespace services
