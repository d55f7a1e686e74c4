#pragma once
// Small utilities of the database: the key codec entry points, the location identity,
// multimap insertion and the closest-key lookup.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/IZeltLocation.h"
#include "assets/database/KeyObject.h"
#include "assets/initialization/ZeltClassTable.h"

namespace assets {

struct ZeltExtensions {
    static std::vector<uint8_t> WriteObjectToByteList(const KeyObject& obj);
    static KeyObject ReadObjectFromByteArray(std::span<const uint8_t> bytes);

    // A location's identity: its Guid, InternalId and asset type's full name, concatenated
    // (absent parts add nothing; an absent location has the empty identity).
    static std::string GetId(const IZeltLocation* location);

    // Appends `value` to the collection under `key`, creating an empty one first.
    template <class Map, class K, class V>
    static void AddItem(Map& map, const K& key, V&& value) {
        map[key].push_back(std::forward<V>(value));
    }

    // Similarity of two texts over their UTF-16 units (at least 1).
    static int32_t Match(std::string_view a, std::string_view b);
    static int32_t Match(std::u16string_view a, std::u16string_view b);

    // The value under `key`, or else under the map key that matches `key` best (the
    // first of the best in the map's order). False only for an empty map.
    template <class Map>
    static bool TryMaxMatch(const Map& map, const std::string& key, typename Map::mapped_type& value) {
        if (auto it = map.find(key); it != map.end()) {
            value = it->second;
            return true;
        }
        value = typename Map::mapped_type{};
        std::u16string wanted = ToUnits(key);
        const typename Map::mapped_type* best = nullptr;
        int32_t bestScore = 0;
        for (const auto& [k, v] : map) {
            int32_t score = Match(ToUnits(k), wanted);
            if (!best || score > bestScore) {
                best = &v;
                bestScore = score;
            }
        }
        if (!best || bestScore == 0) return false;
        value = *best;
        return true;
    }

    // Class discovery: one new instance of every registered concrete class that is T or
    // derives from it, in discovery order; empty when creating any of them fails.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetInstanceOfSubClass() {
        return ZeltClassTable::InstancesOf<T>();
    }

private:
    static std::u16string ToUnits(std::string_view text);
};

}  // namespace assets
