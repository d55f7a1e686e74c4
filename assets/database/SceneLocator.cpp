/*
 * Fills a map from key to scene locations and answers lookups from it. Init first adds the
 * database entries served by the scene provider, then the scenes of the running build, each under
 * several keys. Locate only reads that map, so it finds nothing until Init has run.
 */
#include "assets/database/SceneLocator.h"

#include <algorithm>

#include <fmt/format.h>

#include "assets/ZeltManager.h"
#include "assets/database/Location.h"
#include "assets/database/ZeltDatabase.h"
#include "assets/providers/SceneProvider.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace assets {

namespace {
constexpr size_t kProjectFolderLength = 7;  // "Assets/"

std::string WithoutExtension(const std::string& path) {
    // An empty or blank path comes back as it is.
    if (std::all_of(path.begin(), path.end(), [](char c) { return c == ' ' || c == '\t'; })) return path;
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "Assets/v1.2/Main" has no extension and
    // stays whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}
}  // namespace

// For index 3 and "Assets/Levels/Intro.unity" the keys are 3, the path, "Levels/Intro" and
// "Intro". For "Assets/Intro.unity" the trimmed path and the name are both "Intro", which is added
// once.
std::vector<KeyObject> SceneLocator::BuildSceneKeys(int32_t index, const std::string& path) {
    std::vector<KeyObject> keys{KeyObject(index), KeyObject(path)};
    auto add = [&keys](KeyObject k) {
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(std::move(k));
    };
    std::string stem = WithoutExtension(path);
    // A path too short to hold the project folder has no trimmed form or name.
    if (stem.size() >= kProjectFolderLength) {
        // Cuts by length alone, so it relies on build paths starting with the project folder.
        std::string trimmed = stem.substr(kProjectFolderLength);
        size_t slash = trimmed.rfind('/');
        std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
        add(KeyObject(trimmed));
        add(KeyObject(name));
    }
    return keys;
}

void SceneLocator::Init(ZeltManager& manager) {
    const auto& db = manager.Database();
    if (!db) throw engine::InvalidOperationException("ZeltDatabase is not loaded");
    for (const ZeltEntry& entry : db->Entries()) {
        if (entry.providerTypeName != SceneProvider::Id()) continue;
        for (const ZeltKey& key : entry.keys) {
            KeyObject obj = key.To();
            if (obj.IsAbsent()) {
                engine::Log::Error(fmt::format("ZeltDatabase entry {}: key \"{}\" cannot be decoded and is left out",
                                               entry.guid, key.keyString));
                continue;
            }
            for (const ZeltAsset& asset : entry.assets) {
                // The resource path serves as the internal id. No asset is passed, so no type id
                // is looked up; the provider id alone gives the location its scene-instance type.
                auto location = std::make_shared<Location>(asset.resourcesPath, entry.providerTypeName, nullptr, entry.guid);
                PutItem(data, obj, location);
                PutItem(data, KeyObject(entry.guid), location);
            }
        }
    }

    engine::Runtime* rt = engine::Runtime::Current();
    // Without a runtime there are no build scenes to list, and the database scenes stay indexed.
    if (!rt) return;
    const engine::SceneManager& scenes = rt->scenes();
    for (int i = 0; i < scenes.sceneCountInBuildSettings(); ++i) {
        std::string path = scenes.GetScenePathByBuildIndex(i);
        // A build scene has no database GUID; its build index as text takes that place.
        auto location = std::make_shared<Location>(path, SceneProvider::Id(), nullptr, std::to_string(i));
        for (const KeyObject& k : BuildSceneKeys(i, path)) PutItem(data, k, location);
    }
}

bool SceneLocator::Locate(const KeyObject& key, const engine::TypeInfo* type,
                          IList<std::shared_ptr<IZeltLocation>>& locations) {
    // Cleared first, so every failed lookup leaves the caller with a null list and not an earlier
    // result.
    locations = nullptr;
    if (type != &SceneProvider::SceneInstanceType()) return false;
    if (key.IsAbsent()) return false;
    auto it = data.find(key);
    if (it == data.end()) return false;
    locations = MakeList(it->second);
    return true;
}

}  // namespace assets
