/*
 * Finds assets by path and type in two places: objects registered in memory, then files under the
 * root folder. A file request goes through the path check, then to each loader whose type fits,
 * which looks in the cache, resolves a real file inside the root, builds the object and caches it.
 * Loaders, registrations, cache and root override live in one state object taken from the current
 * engine services, so each set of services has its own store. Whatever changes the root or
 * replaces a loader must also clear the cache, since its keys hold neither.
 */
#include "engine/resources/Resources.h"

#include "engine/core/EngineServices.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/resources/TextAsset.h"

#ifndef MB_DEFAULT_RESOURCE_DIR
// Used when the build defines no folder; being relative, it depends on the working directory.
#define MB_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// The type's address serves as its identity, both for finding the entry again and in cache keys,
// so the descriptor must outlive the entry.
struct LoaderEntry {
    const TypeInfo* type;
    std::vector<std::string> extensions;
    Resources::Loader load;
};

struct State {
    fs::path rootOverride;
    // Registration order; the text-asset loader stays last, so typed loaders win for
    // requests of any type.
    std::vector<LoaderEntry> loaders;
    // One path may hold several assets, one per stored type. The transparent comparison lets
    // lookups take a string_view without building a string.
    std::map<std::string, std::vector<AnyAsset>, std::less<>> registered;
    // Keyed by path and loader type, so the same path loaded as text and as another type gives two
    // separate entries.
    std::map<std::pair<std::string, const TypeInfo*>, AnyAsset, std::less<>> cache;

    State() {
        loaders.push_back({&TypeOf<TextAsset>(), {".json", ".txt", ".bytes", ""}, [](const ResourceFile& f) {
                               auto bytes = f.Read();
                               return bytes ? std::make_shared<TextAsset>(f.file.stem().string(),
                                                                          std::move(*bytes))
                                            : nullptr;
                           }});
    }
};

State& S() {
    return EngineServices::Current().Get<State>();
}

// Compares whole path components rather than characters: with root /res, /res/a.png is inside, but
// /res2/a.png is not, although the text starts the same. Both paths must already be normalized.
bool Within(const fs::path& file, const fs::path& root) {
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) continue;  // trailing separator of the root
        if (f == file.end() || *f != *r) return false;
    }
    return true;
}

// No lets the search go on with the next loader; Refused makes Load give up at once.
enum class Found { No, Yes, Refused };

// The file `loader` would read for `path`, checked to be a regular file inside the root
// (after following links).
Found Resolve(const LoaderEntry& loader, std::string_view path, const fs::path& root, fs::path& out) {
    std::error_code ec;
#ifdef __EMSCRIPTEN__
    // The page's packed files have no links, and its C library cannot resolve real paths.
    fs::path canonicalRoot = root.lexically_normal();
#else
    // The weak form also accepts a root that does not exist yet. The root needs the same resolving
    // as the files, or a root reached through a link would not match them.
    fs::path canonicalRoot = fs::weakly_canonical(root, ec);
#endif
    for (auto& ext : loader.extensions) {
        fs::path candidate = root / (std::string(path) + ext);
        if (!fs::is_regular_file(candidate, ec)) continue;
#ifdef __EMSCRIPTEN__
        fs::path real = candidate.lexically_normal();
#else
        fs::path real = fs::canonical(candidate, ec);
        if (ec) continue;
#endif
        if (!Within(real, canonicalRoot)) {
            Log::Error(
                fmt::format("Resources: refused path \"{}\": it resolves outside the resource folder", path));
            return Found::Refused;
        }
        // The path handed out is the unresolved one, so a loader that names its asset after the
        // file sees the requested name, not a link's target.
        out = candidate;
        return Found::Yes;
    }
    return Found::No;
}

// Loads `path` through one loader, from the cache when it was loaded before.
Found LoadWith(const LoaderEntry& loader, std::string_view path, const fs::path& root, AnyAsset& out) {
    State& s = S();
    auto key = std::make_pair(std::string(path), loader.type);
    // A hit skips the file system altogether, so edits on disk show only after ClearCache. Failed
    // loads are not stored and are tried again on the next request.
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        out = it->second;
        return Found::Yes;
    }
    fs::path file;
    Found found = Resolve(loader, path, root, file);
    if (found != Found::Yes) return found;
    std::shared_ptr<void> object;
    // An exception from a loader becomes an ordinary miss here, which keeps lookups from throwing
    // and lets the next loader try. A loader must not register loaders while it runs, because
    // callers are iterating over that list.
    try {
        object = loader.load(ResourceFile{std::string(path), file});
    } catch (const std::exception& e) {
        Log::Error(
            fmt::format("Resources: cannot load \"{}\" as {}: {}", path, loader.type->FullName(), e.what()));
        return Found::No;
    }
    if (!object) return Found::No;
    out = AnyAsset(std::move(object), *loader.type);
    s.cache.emplace(std::move(key), out);
    return Found::Yes;
}

bool CheckPath(std::string_view path) {
    std::string reason;
    if (Resources::IsSafePath(path, &reason)) return true;
    Log::Error(fmt::format("Resources: refused path \"{}\": {}", path, reason));
    return false;
}

}  // namespace

// Checks the text only; links that lead out of the folder are caught when the file is resolved. An
// empty path passes, because LoadAll uses it for the whole store.
bool Resources::IsSafePath(std::string_view path, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    if (!path.empty() && path.front() == '/') return refuse("absolute paths are not allowed");
    if (path.find('\\') != std::string_view::npos) return refuse("backslashes are not allowed");
    // Walks the segments between slashes: "a/../b" gives "a", then ".." and is refused, while
    // "a..b" is a single segment and passes. At the last segment end equals the size, so start
    // moves past it and the loop stops.
    for (size_t start = 0; start <= path.size();) {
        size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return refuse("'..' leaves the resource folder");
        start = end + 1;
    }
    return true;
}

void Resources::SetRoot(const fs::path& root) {
    S().rootOverride = root;
    ClearCache();
}

// Worked out on each call. An empty override counts as none, so SetRoot with an empty path returns
// to the environment variable or the default.
fs::path Resources::Root() {
    if (!S().rootOverride.empty()) return S().rootOverride;
    if (const char* env = std::getenv("MB_RESOURCES"); env && *env) return env;
    return MB_DEFAULT_RESOURCE_DIR;
}

AnyAsset Resources::Load(std::string_view path, const TypeInfo* type) {
    StartupTrace::Scope trace("resources");
    if (!CheckPath(path) || path.empty()) return {};
    State& s = S();
    if (auto it = s.registered.find(path); it != s.registered.end())
        for (auto& asset : it->second)
            if (asset.Is(type)) return asset;
    fs::path root = Root();
    for (auto& loader : s.loaders) {
        if (!AnyAsset::Fits(*loader.type, type)) continue;
        AnyAsset asset;
        Found found = LoadWith(loader, path, root, asset);
        if (found == Found::Yes) return asset;
        if (found == Found::Refused) return {};
    }
    return {};
}

std::vector<AnyAsset> Resources::LoadAll(std::string_view folder, const TypeInfo* type) {
    if (!CheckPath(folder)) return {};
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    // The character after the folder name must be a slash, so "Sprites" takes "Sprites/Melon" but
    // not "Sprites2/Melon".
    auto inFolder = [&](std::string_view p) {
        return folder.empty() ||
               (p.size() > folder.size() && p.substr(0, folder.size()) == folder && p[folder.size()] == '/');
    };
    State& s = S();
    std::vector<std::pair<std::string, AnyAsset>> found;
    for (auto& [path, assets] : s.registered)
        if (inFolder(path))
            for (auto& asset : assets)
                if (asset.Is(type)) found.emplace_back(path, asset);

    fs::path root = Root();
    std::error_code ec;
    fs::path dir = folder.empty() ? root : root / std::string(folder);
    if (fs::is_directory(dir, ec)) {
        for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            // Turns the file back into a resource path: "Sprites/Melon.png" under the root becomes
            // "Sprites/Melon" with extension ".png". The extension then selects the loaders to
            // try.
            fs::path rel = fs::relative(it->path(), root, ec);
            if (ec) continue;
            std::string ext = rel.extension().string();
            std::string path = (rel.parent_path() / rel.stem()).generic_string();
            for (auto& loader : s.loaders) {
                if (!AnyAsset::Fits(*loader.type, type)) continue;
                if (std::find(loader.extensions.begin(), loader.extensions.end(), ext) ==
                    loader.extensions.end())
                    continue;
                AnyAsset asset;
                if (LoadWith(loader, path, root, asset) == Found::Yes) {
                    found.emplace_back(path, asset);
                    // The first loader that accepts the file wins, so a typed asset is not listed
                    // a second time as text.
                    break;
                }
            }
        }
    }
    // Stable, so under one path the memory assets, added first, stay ahead of those from files,
    // matching the order in Load.
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<AnyAsset> out;
    for (auto& entry : found) {
        const AnyAsset& asset = entry.second;  // a plain name: lambdas cannot capture a binding everywhere
        // Compares object addresses, so an object registered under two paths appears once, at the
        // path that sorts first.
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const AnyAsset& o) { return o.object() == asset.object(); });
        if (!seen) out.push_back(asset);
    }
    return out;
}

// Empty assets and refused paths are dropped. An asset of the same type is replaced in place and
// keeps its position, which matters because Load returns the first one that fits.
void Resources::Register(std::string path, AnyAsset asset) {
    if (!asset || !CheckPath(path)) return;
    auto& list = S().registered[std::move(path)];
    for (auto& existing : list) {
        if (existing.type() == asset.type()) {
            existing = std::move(asset);
            return;
        }
    }
    list.push_back(std::move(asset));
}

// Removes the assets of every type at this path. Callers that already hold one keep it alive
// through shared ownership.
void Resources::Unregister(std::string_view path) {
    if (auto it = S().registered.find(path); it != S().registered.end()) S().registered.erase(it);
}

void Resources::UnregisterAll() {
    S().registered.clear();
}

void Resources::RegisterLoader(const TypeInfo& type, std::vector<std::string> extensions, Loader loader) {
    State& s = S();
    for (auto& entry : s.loaders) {
        if (entry.type == &type) {
            entry.extensions = std::move(extensions);
            entry.load = std::move(loader);
            // Objects built by the old loader would otherwise still be returned from the cache.
            ClearCache();
            return;
        }
    }
    // Inserts just before the text loader, which the constructor put last; the list is therefore
    // never empty here. The cache can stay, as no entry is keyed by a type that had no loader.
    s.loaders.insert(s.loaders.end() - 1, LoaderEntry{&type, std::move(extensions), std::move(loader)});
}

// The loader keeps a reference to the type, so the descriptor must outlive it.
void Resources::RegisterJsonLoader(const TypeInfo& type,
                                   std::function<std::shared_ptr<void>(const nlohmann::json&)> build) {
    RegisterLoader(type, {".json"},
                   [&type, build = std::move(build)](const ResourceFile& f) -> std::shared_ptr<void> {
                       auto text = f.Read();
                       if (!text) return nullptr;
                       // Parsing without exceptions yields a discarded value on bad input, which
                       // is logged. Valid JSON with another or no "$type" is declined silently,
                       // since another loader may own the file.
                       nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
                       if (doc.is_discarded()) {
                           Log::Error(fmt::format("Resources: {} is not valid JSON", f.file.string()));
                           return nullptr;
                       }
                       if (!doc.is_object()) return nullptr;
                       auto tag = doc.find("$type");
                       if (tag == doc.end() || !tag->is_string()) return nullptr;
                       const auto& name = tag->get_ref<const std::string&>();
                       if (name != type.FullName() && name != type.Name()) return nullptr;
                       return build(doc);
                   });
}

void Resources::ClearCache() {
    S().cache.clear();
}

}  // namespace engine
