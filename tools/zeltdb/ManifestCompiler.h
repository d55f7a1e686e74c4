#pragma once
// Turns a readable manifest into the asset database and type table the game loads.
//
// Manifest:
//   {"types": [{"module": "Localization", "types": ["localization.StringTable", ...]}, ...],
//    "entries": [{"guid": "<text>", "provider": "<provider id>",
//                 "keys": ["<text>", {"text": "..."}, {"int32": -1}, {"uint32": 1}, {"uint16": 1},
//                          {"hash128": "<32 hex digits>"}, {"type": {"module": "M", "type": "T"}},
//                          {"json": {"module": "M", "type": "T", "value": <any JSON>}}],
//                 "assets": [{"type": "<full type name>", "module": "<optional>", "path": "<resource path>"}]}]}
// An asset's type must be one the "types" list declares; its module may be left out when
// the type name is declared in one module only.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/database/ZeltDatabase.h"
#include "assets/database/ZeltTypes.h"

namespace zeltdb {

// Every problem of a manifest, one line each: "<file>: <where>: <field>: <what>".
class ManifestError : public std::runtime_error {
public:
    explicit ManifestError(std::vector<std::string> problems);
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

struct CompiledDatabase {
    assets::ZeltDatabase database;
    assets::ZeltTypes types;
};

class ManifestCompiler {
public:
    // `providers`: the identifiers an entry may name.
    explicit ManifestCompiler(std::vector<std::string> providers);

    // Throws ManifestError listing every problem found.
    CompiledDatabase Compile(const nlohmann::json& manifest, const std::string& fileName) const;
    CompiledDatabase CompileFile(const std::filesystem::path& file) const;

    // The identifiers of the providers this program has.
    static std::vector<std::string> KnownProviders();

private:
    std::vector<std::string> providers_;
};

// Writes ZeltDatabase.json and ZeltTypes.json into `dir`, leaving a file untouched when
// its content is already the same. Returns false (with a message on stderr) on failure.
bool WriteOutputs(const CompiledDatabase& compiled, const std::filesystem::path& dir);

}  // namespace zeltdb
