#pragma once
// The type table: maps 32-bit type ids to runtime types. A JSON data asset of the store:
//   {"$type": "ZeltTypes", "asms": [{"asmName": "<module>", "typeNames": ["<full type name>", ...]}, ...]}
// The id of a type is Encode(module, full name); the id → type map is not stored but
// rebuilt from the type registry every time the table is loaded.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"

namespace assets {

class ZeltTypes {
public:
    static constexpr std::string_view ResourcePath = "ZeltTypes";

    struct Asm {
        std::string asmName;
        std::vector<std::string> typeNames;
        std::string ToString() const;
    };

    std::vector<Asm> asms;
    // Rebuilt on load; never stored.
    std::unordered_map<int32_t, const engine::TypeInfo*> mapper;

    // The table in use: loaded from the resource store on first use, or an empty table
    // when the store has none.
    static ZeltTypes& Instance();
    // Reads Instance once at start-up so the table is ready before any location is built.
    static void Init();
    // Installs a table (or, with nullptr, forgets it so the next Instance loads again).
    static void SetInstance(std::shared_ptr<ZeltTypes> table);

    bool TryByUnique(int32_t id, const engine::TypeInfo*& type) const;
    // FNV-1a (32-bit, over UTF-16 units) of asmName + "|" + typeName, read as signed.
    static int32_t Encode(std::string_view asmName, std::string_view typeName);
    static int32_t Encode(const engine::TypeInfo& type) { return Encode(type.Module(), type.FullName()); }

    // The after-load step: maps every listed type that the registry knows under its id.
    void RebuildMapper();

    nlohmann::json ToJson() const;
    // Parts of the wrong kind are logged and left out; the mapper is rebuilt.
    static std::shared_ptr<ZeltTypes> FromJson(const nlohmann::json& json);
    static std::shared_ptr<ZeltTypes> Load(std::string_view path = ResourcePath);
    // Teaches the resource store to read the JSON form; Load does it on first use.
    static void RegisterLoader();
};

}  // namespace assets
