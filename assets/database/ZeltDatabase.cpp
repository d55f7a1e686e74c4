/*
 * Turns the JSON form of the database into entries and back. Load registers a converter with the
 * resource store and then asks the store for the asset, while Parse starts from raw text; both the
 * converter and Parse end in FromJson, which hands each element of the list to ReadEntry. Damage
 * is contained at the smallest part that can be dropped, so a bad key or asset costs only itself
 * and the rest of its entry survives.
 */
#include "assets/database/ZeltDatabase.h"

#include "engine/core/EngineServices.h"

#include <fmt/format.h>

#include "engine/resources/Resources.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace assets {

namespace {
using nlohmann::json;

// Missing, null and wrongly typed fields all come back as empty text, so callers cannot tell them
// from a stored ""; only the wrong type is logged.
std::string TextField(const json& obj, const char* name, size_t index) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    engine::Log::Error(fmt::format("ZeltDatabase entry {}: {} is not a text", index, name));
    return {};
}

// The result points into `obj`, so it is valid only while the document lives and stays unchanged.
const json* ArrayField(const json& obj, const char* name, size_t index) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (it->is_array()) return &*it;
    engine::Log::Error(fmt::format("ZeltDatabase entry {}: {} is not a list", index, name));
    return nullptr;
}

// Only JSON integers count: 5 is accepted, 5.0 and "5" are not. JsonInt's exception is turned into
// an absent value here so that it cannot abort the whole load.
std::optional<int32_t> Int32Of(const json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    try {
        return engine::JsonInt(v, INT32_MIN, INT32_MAX, "assetTypeInt");
    } catch (const engine::FormatException&) {
        return std::nullopt;
    }
}

ZeltEntry ReadEntry(const json& e, size_t index) {
    ZeltEntry entry;
    entry.guid = TextField(e, "guid", index);
    entry.providerTypeName = TextField(e, "providerTypeName", index);
    if (const json* keys = ArrayField(e, "keys", index)) {
        for (const json& k : *keys) {
            if (k.is_object()) {
                // An object without a usable keyString still adds a key, with empty text.
                entry.keys.emplace_back(TextField(k, "keyString", index));
            } else {
                engine::Log::Error(fmt::format("ZeltDatabase entry {}: a key is not an object", index));
            }
        }
    }
    if (const json* list = ArrayField(e, "assets", index)) {
        for (const json& a : *list) {
            auto type = a.is_object() ? a.find("assetTypeInt") : a.end();
            std::optional<int32_t> id;
            if (a.is_object() && type != a.end()) id = Int32Of(*type);
            // Tests presence, not value: an id of 0 is kept.
            if (!id) {
                engine::Log::Error(fmt::format("ZeltDatabase entry {}: an asset has no 32-bit assetTypeInt", index));
                continue;
            }
            entry.assets.push_back({*id, TextField(a, "resourcesPath", index)});
        }
    }
    return entry;
}
}  // namespace

nlohmann::json ZeltDatabase::ToJson() const {
    json list = json::array();
    for (const auto& e : entries) {
        json keys = json::array();
        for (const auto& k : e.keys) keys.push_back({{"keyString", k.keyString}});
        json assetList = json::array();
        for (const auto& a : e.assets)
            assetList.push_back({{"assetTypeInt", a.assetTypeInt}, {"resourcesPath", a.resourcesPath}});
        list.push_back(
            {{"guid", e.guid}, {"keys", keys}, {"providerTypeName", e.providerTypeName}, {"assets", assetList}});
    }
    return {{"$type", "ZeltDatabase"}, {"entries", list}};
}

std::shared_ptr<ZeltDatabase> ZeltDatabase::FromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) {
        engine::Log::Error("ZeltDatabase is not a JSON object");
        return nullptr;
    }
    auto db = std::make_shared<ZeltDatabase>();
    auto it = doc.find("entries");
    if (it == doc.end() || it->is_null()) return db;
    if (!it->is_array()) {
        engine::Log::Error("ZeltDatabase: entries is not a list");
        return db;
    }
    // `i` counts rejected elements too, so logged numbers are positions in the document: in [5,
    // {...}] the object is reported as entry 1 but stored at entries[0].
    for (size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        if (!e.is_object()) {
            engine::Log::Error(fmt::format("ZeltDatabase entry {} is not an object", i));
            continue;
        }
        db->entries.push_back(ReadEntry(e, i));
    }
    return db;
}

std::shared_ptr<ZeltDatabase> ZeltDatabase::Parse(std::string_view text) {
    // The false turns parse exceptions off; bad text yields a discarded value instead.
    auto doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        engine::Log::Error("ZeltDatabase is not valid JSON");
        return nullptr;
    }
    return FromJson(doc);
}

void ZeltDatabase::RegisterLoader() {
    if (engine::EngineServices::Current().FirstTime<ZeltDatabase>())
        engine::Resources::RegisterJsonLoader<ZeltDatabase>([](const json& doc) { return FromJson(doc); });
}

std::shared_ptr<ZeltDatabase> ZeltDatabase::Load(std::string_view path) {
    // Must come before the store's Load, which needs the converter to build a ZeltDatabase.
    RegisterLoader();
    return engine::Resources::Load<ZeltDatabase>(path);
}

}  // namespace assets
