#pragma once
#include <cstdint>
#include <string>

namespace game {

// Screen orientation.
enum class Ori : int32_t { Landscape = 0, Portrait = 1 };

// The value's name; a value without a name reads as its number.
inline std::string ToString(Ori ori) {
    switch (ori) {
        case Ori::Landscape:
            return "Landscape";
        case Ori::Portrait:
            return "Portrait";
    }
    return std::to_string(int32_t(ori));
}

}  // namespace game
