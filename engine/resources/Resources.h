#pragma once
// The resource store: assets found by resource path and type. Paths are relative to the
// resource folder, use '/' and leave out the extension ("Sprites/Melon"). Assets come
// from files there, turned into objects by per-type loaders that modules register, or
// from objects registered in memory (generated sprites, clips, controllers).
// Lookups never throw: a missing asset, or a path that is refused, gives null.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeInfo.h"
#include "engine/resources/AnyAsset.h"
#include "engine/resources/ResourceFile.h"

namespace engine {

class Resources {
public:
    // Loaders return null to decline a file that is not theirs; exceptions are logged.
    using Loader = std::function<std::shared_ptr<void>(const ResourceFile&)>;

    // The folder files are read from: SetRoot when given, else $MB_RESOURCES, else the
    // folder shipped with the build. Changing it drops cached file assets.
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Root();

    // The asset at `path` that is `type` or derives from it. A null type, or the engine's
    // base object type, takes the first asset of any type. Memory registrations are
    // looked up first, then files (every loader whose type fits, in registration order,
    // text assets last). File assets are cached: loading twice gives the same object.
    static AnyAsset Load(std::string_view path, const TypeInfo* type);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return Load(path, &TypeOf<T>()).template As<T>();
    }

    // Every asset of the type in `folder` and below (empty: the whole store), by path.
    static std::vector<AnyAsset> LoadAll(std::string_view folder, const TypeInfo* type);
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : LoadAll(folder, &TypeOf<T>()))
            if (auto p = a.template As<T>()) out.push_back(std::move(p));
        return out;
    }

    // In-memory assets. A second registration of the same path and type replaces the first.
    static void Register(std::string path, AnyAsset asset);
    template <class T>
    static void Register(std::string path, std::shared_ptr<T> asset) {
        Register(std::move(path), AnyAsset::From(std::move(asset)));
    }
    static void Unregister(std::string_view path);
    static void UnregisterAll();

    // Files of `type` are found at `<root>/<path><extension>` for each extension in order
    // ("" is the exact path). Registering a type again replaces its loader.
    static void RegisterLoader(const TypeInfo& type, std::vector<std::string> extensions, Loader loader);
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const ResourceFile&)> loader) {
        RegisterLoader(TypeOf<T>(), std::move(extensions),
                       [loader = std::move(loader)](const ResourceFile& f) -> std::shared_ptr<void> {
                           return loader(f);
                       });
    }
    // Data assets stored as `<path>.json` objects whose "$type" names T (its full or
    // short name); a JSON file naming another type, or none, is not a T.
    template <class T>
    static void RegisterJsonLoader(std::function<std::shared_ptr<T>(const nlohmann::json&)> build) {
        RegisterJsonLoader(TypeOf<T>(),
                           [build = std::move(build)](const nlohmann::json& j) -> std::shared_ptr<void> {
                               return build(j);
                           });
    }
    static void RegisterJsonLoader(const TypeInfo& type,
                                   std::function<std::shared_ptr<void>(const nlohmann::json&)> build);

    // Forgets loaded file assets, so the next Load reads the files again.
    static void ClearCache();

    // Whether a path may be looked up at all; `reason` says why not.
    static bool IsSafePath(std::string_view path, std::string* reason = nullptr);
};

}  // namespace engine
