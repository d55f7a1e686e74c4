/*
 * Forwards key encoding, decoding and location identity to the classes that own them, and scores
 * how alike two texts are for the closest-key lookup.
 */
#include "assets/database/ZeltExtensions.h"

#include <algorithm>

#include "assets/ZeltManager.h"
#include "assets/database/KeyCodec.h"
#include "assets/database/Utf16.h"

namespace assets {

std::vector<uint8_t> ZeltExtensions::WriteObjectToByteList(const KeyObject& obj) { return KeyCodec::Encode(obj); }

KeyObject ZeltExtensions::ReadObjectFromByteArray(std::span<const uint8_t> bytes) { return KeyCodec::Decode(bytes); }

std::string ZeltExtensions::GetId(const IZeltLocation* location) { return ZeltManager::GetId(location); }

int32_t ZeltExtensions::Match(std::string_view a, std::string_view b) {
    return Match(Utf16::FromUtf8(a), Utf16::FromUtf8(b));
}

// Each cell takes the larger of its upper and left neighbours and adds one when the units match.
// "ab" against "ab" scores 3; "aa" against "a" also scores 3, as a repeated unit counts again.
int32_t ZeltExtensions::Match(std::u16string_view a, std::u16string_view b) {
    // Each cell needs only the cell above and the one to its left, so two rows suffice.
    std::vector<int32_t> prev(b.size() + 1, 1), row(b.size() + 1, 1);
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = 1;
        for (size_t j = 1; j <= b.size(); ++j)
            row[j] = std::max(prev[j], row[j - 1]) + (a[i - 1] == b[j - 1] ? 1 : 0);
        // Leaves the newest row in prev, so the result is read there; with an empty first text it
        // is still the initial 1.
        std::swap(prev, row);
    }
    return prev[b.size()];
}

std::u16string ZeltExtensions::ToUnits(std::string_view text) { return Utf16::FromUtf8(text); }

}  // namespace assets
