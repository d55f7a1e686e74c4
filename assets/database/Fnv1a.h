#pragma once
// 32-bit FNV-1a, taken over UTF-16 code units: each unit is XORed in whole.
#include <cstdint>
#include <string_view>

namespace assets {

struct Fnv1a {
    static constexpr uint32_t OffsetBasis = 2166136261u;
    static constexpr uint32_t Prime = 16777619u;

    static constexpr uint32_t Hash32(std::u16string_view units) {
        uint32_t h = OffsetBasis;
        for (char16_t u : units) h = (h ^ uint32_t(u)) * Prime;
        return h;
    }
};

}  // namespace assets
