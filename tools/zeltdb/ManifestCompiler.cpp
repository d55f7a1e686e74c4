/*
 * Compiles a JSON manifest into an entry database and a type table, and writes both as JSON files.
 * Compile reads the declared types first, because the assets of the entries are resolved against
 * them, then encodes each entry's keys and asset types. Problems are gathered along the way
 * instead of stopping at the first, and one ManifestError carries them all, so a caller gets
 * either a full result or none. CompileFile adds reading and parsing in front of that;
 * WriteOutputs takes the result and leaves files alone whose content would not change.
 */
#include "tools/zeltdb/ManifestCompiler.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "assets/database/Base64.h"
#include "assets/database/Hash128.h"
#include "assets/database/KeyCodec.h"
#include "assets/database/Utf16.h"
#include "assets/providers/ObjectProvider.h"
#include "assets/providers/ResourcesProvider.h"
#include "assets/providers/SceneProvider.h"

namespace zeltdb {

namespace {
using nlohmann::json;

// Ends every line with a newline, the last one too; this becomes the what() text of ManifestError.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Collects problems with their place in the manifest.
class Problems {
public:
    explicit Problems(std::string file) : file_(std::move(file)) {}
    void Add(const std::string& where, const std::string& field, const std::string& what) {
        list_.push_back(fmt::format("{}: {}: {}: {}", file_, where, field, what));
    }
    bool Empty() const { return list_.empty(); }
    // Moves the list out, so it is called once, right before the throw, and the collector is not
    // used afterwards.
    std::vector<std::string> Take() { return std::move(list_); }

private:
    std::string file_;
    std::vector<std::string> list_;
};

// A name that goes into a key or the type table: its length must fit one byte, and it
// must be ASCII since keys carry it as ASCII.
bool CheckName(Problems& p, const std::string& where, const std::string& field, const json& v, std::string& out) {
    // A missing field reaches this as a null value, so absent, empty and non-text names all get
    // the same message.
    if (!v.is_string() || v.get<std::string>().empty()) {
        p.Add(where, field, "must be a non-empty text");
        return false;
    }
    // Set before the length and ASCII checks, so after a false return the output may hold a
    // refused name; callers must go by the result.
    out = v.get<std::string>();
    if (out.size() > 255) {
        p.Add(where, field, fmt::format("is {} bytes long; names may be at most 255 bytes", out.size()));
        return false;
    }
    if (!assets::Utf16::IsAscii(out)) {
        p.Add(where, field, "must be ASCII");
        return false;
    }
    return true;
}

// Takes a JSON integer only if it fits T, without wrapping. For uint16_t, 65535 passes, 65536
// fails in the unsigned branch and -1 in the signed one. Fractions, and whole numbers written like
// 3.0, are floating point in JSON and are refused. The output is untouched on failure.
template <class T>
bool IntegerIn(const json& v, T& out) {
    // Has to come first: the library also counts unsigned values as integers, and reading one
    // above the int64_t range as signed would change its value.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<T>::max())) return false;
        out = T(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < int64_t(std::numeric_limits<T>::min()) || i > int64_t(std::numeric_limits<T>::max())) return false;
        out = T(i);
        return true;
    }
    return false;
}

// Keeps the module beside the name, since the name alone may stand for types in several modules.
struct DeclaredType {
    std::string module, name;
};

// Turns one manifest key into its encoded bytes. A plain text is short for the text kind; any
// other key is an object whose single member names the kind, as in {"uint16": 7}. On failure the
// problem is already recorded and the result is empty, so the caller just skips the key.
std::optional<std::vector<uint8_t>> KeyBytes(Problems& p, const std::string& where, const std::string& field,
                                             const json& key) {
    if (key.is_string()) return assets::KeyCodec::Encode(assets::KeyObject(key.get<std::string>()));
    // Exactly one member, because begin() below takes the first as the kind and a second would be
    // silently ignored.
    if (!key.is_object() || key.size() != 1) {
        p.Add(where, field, "a key is a text or an object with one of text, int32, uint32, uint16, hash128, type, json");
        return std::nullopt;
    }
    auto item = key.begin();
    const std::string kind = item.key();
    const json& v = item.value();
    std::string f = field + "." + kind;
    if (kind == "text") {
        if (!v.is_string()) {
            p.Add(where, f, "must be a text");
            return std::nullopt;
        }
        return assets::KeyCodec::Encode(assets::KeyObject(v.get<std::string>()));
    }
    if (kind == "int32") {
        int32_t i;
        if (IntegerIn(v, i)) return assets::KeyCodec::Encode(assets::KeyObject(i));
        p.Add(where, f, "must be an integer from -2147483648 to 2147483647");
        return std::nullopt;
    }
    if (kind == "uint32") {
        uint32_t u;
        if (IntegerIn(v, u)) return assets::KeyCodec::Encode(assets::KeyObject(u));
        p.Add(where, f, "must be an integer from 0 to 4294967295");
        return std::nullopt;
    }
    if (kind == "uint16") {
        uint16_t u;
        if (IntegerIn(v, u)) return assets::KeyCodec::Encode(assets::KeyObject(u));
        p.Add(where, f, "must be an integer from 0 to 65535");
        return std::nullopt;
    }
    if (kind == "hash128") {
        auto h = v.is_string() ? assets::Hash128::Parse(v.get<std::string>()) : std::nullopt;
        if (h) return assets::KeyCodec::Encode(assets::KeyObject(*h));
        p.Add(where, f, "must be 32 hexadecimal digits");
        return std::nullopt;
    }
    if (kind == "type" || kind == "json") {
        if (!v.is_object()) {
            p.Add(where, f, "must be an object with module and type");
            return std::nullopt;
        }
        std::string module, type;
        // The lookup is guarded because operator[] on a const object must not be given a missing
        // key; null stands in and CheckName reports it.
        bool ok = CheckName(p, where, f + ".module", v.contains("module") ? v["module"] : json(), module);
        // CheckName stands before "&& ok" so that it runs even when the module was bad, and both
        // problems are reported in one go.
        ok = CheckName(p, where, f + ".type", v.contains("type") ? v["type"] : json(), type) && ok;
        if (kind == "json" && !v.contains("value")) {
            p.Add(where, f + ".value", "is missing");
            ok = false;
        }
        if (!ok) return std::nullopt;
        try {
            // The value is read only for the json kind, whose presence check has passed by now.
            return kind == "type" ? assets::KeyCodec::EncodeType(module, type)
                                  : assets::KeyCodec::EncodeRecord(module, type, v["value"]);
        } catch (const std::exception& e) {
            // An exception from the encoder becomes an ordinary problem with its place, so the
            // rest of the manifest is still checked.
            p.Add(where, f, e.what());
            return std::nullopt;
        }
    }
    p.Add(where, field, fmt::format("unknown key kind \"{}\"", kind));
    return std::nullopt;
}

}  // namespace

// The base class is initialized first, so Join reads the list before it is moved into the member.
ManifestError::ManifestError(std::vector<std::string> problems)
    : std::runtime_error(Join(problems)), problems_(std::move(problems)) {}

ManifestCompiler::ManifestCompiler(std::vector<std::string> providers) : providers_(std::move(providers)) {}

// Checks the whole manifest and builds the result side by side. After a problem the result may
// have gaps, which is harmless because the throw at the end discards it. Absent lists count as
// empty, so an empty object compiles to an empty database.
CompiledDatabase ManifestCompiler::Compile(const json& manifest, const std::string& fileName) const {
    Problems p(fileName);
    CompiledDatabase out;
    if (!manifest.is_object()) throw ManifestError({fileName + ": the manifest must be a JSON object"});

    // Declared types, by full name (a name may be declared in several modules).
    std::multimap<std::string, DeclaredType> declared;
    const json types = manifest.value("types", json::array());
    if (!types.is_array()) p.Add("manifest", "types", "must be a list");
    // The is_array test in the loop condition keeps a value of the wrong kind, already reported
    // above, from being walked as a list.
    for (size_t i = 0; types.is_array() && i < types.size(); ++i) {
        std::string where = fmt::format("types[{}]", i);
        const json& t = types[i];
        std::string module;
        // A bad module name drops its whole declaration, so assets using its types are reported as
        // unknown types as well.
        if (!t.is_object() || !CheckName(p, where, "module", t.value("module", json()), module)) continue;
        assets::ZeltTypes::Asm entry{module, {}};
        const json names = t.value("types", json::array());
        if (!names.is_array()) p.Add(where, "types", "must be a list of type names");
        for (size_t k = 0; names.is_array() && k < names.size(); ++k) {
            std::string name;
            if (!CheckName(p, where, fmt::format("types[{}]", k), names[k], name)) continue;
            entry.typeNames.push_back(name);
            // The same name goes into the type table and the lookup, so an asset can only refer to
            // a type that the table lists.
            declared.emplace(name, DeclaredType{module, name});
        }
        out.types.asms.push_back(std::move(entry));
    }

    const json entries = manifest.value("entries", json::array());
    if (!entries.is_array()) p.Add("manifest", "entries", "must be a list");
    // GUID to the index of the first entry that used it.
    std::map<std::string, size_t> guids;
    for (size_t i = 0; entries.is_array() && i < entries.size(); ++i) {
        const json& e = entries[i];
        std::string where = fmt::format("entry {}", i);
        if (!e.is_object()) {
            p.Add(where, "entry", "must be an object");
            continue;
        }
        assets::ZeltEntry entry;
        const json guid = e.value("guid", json());
        if (guid.is_string() && !guid.get<std::string>().empty()) {
            entry.guid = guid.get<std::string>();
            where = fmt::format("entry {} (guid {})", i, entry.guid);
            // emplace keeps the first index: if entries 0, 2 and 5 share a GUID, both 2 and 5 are
            // reported as clashing with entry 0.
            auto [it, fresh] = guids.emplace(entry.guid, i);
            if (!fresh) p.Add(where, "guid", fmt::format("duplicate GUID, also used by entry {}", it->second));
        } else {
            p.Add(where, "guid", "must be a non-empty text");
        }

        const json provider = e.value("provider", json());
        if (!provider.is_string()) {
            p.Add(where, "provider", "must be a provider identifier");
        } else {
            entry.providerTypeName = provider.get<std::string>();
            bool known = false;
            // Compared as exact text with the identifiers given to the constructor; with none
            // given, every provider is unknown.
            for (const auto& id : providers_) known = known || id == entry.providerTypeName;
            if (!known) {
                std::string list;
                for (const auto& id : providers_) list += (list.empty() ? "" : ", ") + id;
                p.Add(where, "provider", fmt::format("unknown provider \"{}\" (known: {})", entry.providerTypeName, list));
            }
        }

        const json keys = e.value("keys", json::array());
        if (!keys.is_array()) p.Add(where, "keys", "must be a list");
        for (size_t k = 0; keys.is_array() && k < keys.size(); ++k) {
            // A key that cannot be encoded is left out here, and its recorded problem makes the
            // whole compile fail.
            if (auto bytes = KeyBytes(p, where, fmt::format("keys[{}]", k), keys[k]))
                entry.keys.emplace_back(assets::Base64::Encode(*bytes));
        }

        const json list = e.value("assets", json::array());
        if (!list.is_array()) p.Add(where, "assets", "must be a list");
        for (size_t k = 0; list.is_array() && k < list.size(); ++k) {
            std::string field = fmt::format("assets[{}]", k);
            const json& a = list[k];
            if (!a.is_object()) {
                p.Add(where, field, "must be an object with type and path");
                continue;
            }
            const json path = a.value("path", json());
            // Does not skip the asset, so a bad type in the same asset is reported too; the path
            // is tested again before it is used.
            if (!path.is_string()) p.Add(where, field + ".path", "must be a resource path");
            std::string typeName, module;
            if (!CheckName(p, where, field + ".type", a.value("type", json()), typeName)) continue;
            if (a.contains("module") && !CheckName(p, where, field + ".module", a["module"], module)) continue;
            std::vector<DeclaredType> matches;
            // Without a module every declaration of the name matches. If modules M and N both
            // declare T, "T" alone gives two matches and is refused as ambiguous, while "T" with
            // module "N" gives one.
            for (auto [it, end] = declared.equal_range(typeName); it != end; ++it)
                if (module.empty() || it->second.module == module) matches.push_back(it->second);
            if (matches.empty()) {
                p.Add(where, field + ".type",
                      module.empty() ? fmt::format("unknown type \"{}\"", typeName)
                                     : fmt::format("unknown type \"{}\" in module \"{}\"", typeName, module));
                continue;
            }
            if (matches.size() > 1) {
                p.Add(where, field + ".type", fmt::format("type \"{}\" is declared in several modules; give its module", typeName));
                continue;
            }
            if (path.is_string())
                entry.assets.push_back({assets::ZeltTypes::Encode(matches[0].module, matches[0].name), path.get<std::string>()});
        }
        out.database.entries.push_back(std::move(entry));
    }
    // The only way out for recorded problems, placed after both lists so that one run shows them
    // all.
    if (!p.Empty()) throw ManifestError(p.Take());
    return out;
}

CompiledDatabase ManifestCompiler::CompileFile(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ManifestError({file.string() + ": cannot be read"});
    std::stringstream text;
    text << in.rdbuf();
    json manifest;
    // A syntax error is rethrown as ManifestError, so callers handle unreadable, malformed and
    // invalid manifests alike.
    try {
        manifest = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw ManifestError({file.string() + ": not valid JSON: " + e.what()});
    }
    return Compile(manifest, file.string());
}

// Supplies the provider list in the form the constructor takes.
std::vector<std::string> ManifestCompiler::KnownProviders() {
    // The same texts the providers identify themselves by at run time.
    return {assets::ObjectProvider().ProviderId(), assets::ResourcesProvider().ProviderId(), assets::SceneProvider::Id()};
}

namespace {
// Returns true if the file holds the content afterwards, whether it was written or already
// matched. An unchanged file keeps its modification time, so steps that depend on it need not run
// again.
bool WriteIfChanged(const std::filesystem::path& file, const std::string& content) {
    {
        // The braces close this stream before the rename, since some platforms refuse to replace a
        // file that is open.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == content) return true;
        }
    }
    // Written beside the target and renamed over it, so no reader sees half a file.
    std::filesystem::path tmp = file;
    // Appended to the full name, so the temporary file lies in the same directory and the rename
    // does not cross file systems.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << content;
        // Flushing brings out write errors that buffering would hide, and a file that failed to
        // open ends up here too.
        if (!out.flush()) {
            std::fprintf(stderr, "zeltdb: cannot write %s\n", tmp.string().c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::fprintf(stderr, "zeltdb: cannot write %s: %s\n", file.string().c_str(), ec.message().c_str());
        return false;
    }
    return true;
}
}  // namespace

// Writes the database first and the type table second; if the first fails, the second is not
// tried. An existing directory is no error.
bool WriteOutputs(const CompiledDatabase& compiled, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "zeltdb: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return false;
    }
    return WriteIfChanged(dir / "ZeltDatabase.json", compiled.database.ToJson().dump(2) + "\n") &&
           WriteIfChanged(dir / "ZeltTypes.json", compiled.types.ToJson().dump(2) + "\n");
}

}  // namespace zeltdb
