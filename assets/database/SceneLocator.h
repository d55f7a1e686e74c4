#pragma once
// Indexes the scene entries of the database and every scene of the build. A build scene
// is found by its index, its path, its path without the "Assets/" folder and extension,
// and its bare name; it answers lookups for the scene-instance type only.
#include <string>
#include <vector>

#include "assets/database/BaseLocator.h"

namespace assets {

class SceneLocator : public BaseLocator {
public:
    // Throws engine::InvalidOperationException when the manager has no database. The
    // build scenes are those of the current runtime at this moment.
    void Init(ZeltManager& manager) override;
    bool Locate(const KeyObject& key, const engine::TypeInfo* type,
                IList<std::shared_ptr<IZeltLocation>>& locations) override;

    // The keys of the build scene at `index` with `path`, duplicates dropped, in order:
    // the index, the path, the trimmed path and the bare name.
    static std::vector<KeyObject> BuildSceneKeys(int32_t index, const std::string& path);

    const LocationMap& Data() const { return data; }

private:
    LocationMap data;
};

}  // namespace assets
