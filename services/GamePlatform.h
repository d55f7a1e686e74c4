#pragma once
// The publishing platform (the store the game is distributed through).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

enum class GamePlatform : int32_t {
    Hw = 100,
    HwOverseas = 101,
    Oppo = 102,
    Vivo = 103,
    Google = 104,
    Toutiao = 105,
    Xm = 106,
    Mz = 107,
    Harmony = 108,
    HwQg = 109,
    OppoQg = 110,
    VivoQg = 111,
    Qq = 112,
    Wx = 113,
    Bilibili = 114,
    Zfb = 115,
    BdQg = 116,
    TtoQg = 117,
    W4399 = 118,
};

// The value's name; a value without a name reads as its number.
std::string ToString(GamePlatform platform);

// A value name (exact letter case) or a decimal 32-bit number, which need not name a
// value; absent for anything else.
std::optional<GamePlatform> ParseGamePlatform(std::string_view text);

}  // namespace services
