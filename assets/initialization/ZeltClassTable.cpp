/*
 * Lists the classes that start-up instantiates as providers and locators. The list begins as
 * Defaults and lives in the engine services, so Add and Remove affect later InstancesOf calls,
 * which return objects in entry order.
 */
#include "assets/initialization/ZeltClassTable.h"

#include "engine/core/EngineServices.h"

#include "assets/IZeltInstanceProvider.h"
#include "assets/IZeltLocator.h"
#include "assets/IZeltSceneProvider.h"
#include "assets/ZeltProvider.h"
#include "assets/database/AssetLocator.h"
#include "assets/database/BaseLocator.h"
#include "assets/database/SceneLocator.h"
#include "assets/providers/InstanceProvider.h"
#include "assets/providers/ObjectProvider.h"
#include "assets/providers/ResourcesProvider.h"
#include "assets/providers/SceneProvider.h"

namespace assets {

std::vector<ZeltClassTable::Entry> ZeltClassTable::Defaults() {
    // Filled through AddTo because Add goes through Entries, which is itself being initialized
    // from this list.
    std::vector<Entry> entries;
    AddTo<ObjectProvider, ZeltProvider>(entries, "assets.ObjectProvider");
    // Also viewable as ObjectProvider, so asking for that type yields two instances: one of the
    // class itself and one of this.
    AddTo<ResourcesProvider, ObjectProvider, ZeltProvider>(entries, "assets.ResourcesProvider");
    AddTo<SceneProvider, IZeltSceneProvider>(entries, "assets.SceneProvider");
    AddTo<InstanceProvider, IZeltInstanceProvider>(entries, "assets.InstanceProvider");
    AddTo<AssetLocator, BaseLocator, IZeltLocator>(entries, "assets.AssetLocator");
    AddTo<SceneLocator, BaseLocator, IZeltLocator>(entries, "assets.SceneLocator");
    return entries;
}

std::vector<ZeltClassTable::Entry>& ZeltClassTable::Entries() {
    struct Table {
        std::vector<Entry> entries = Defaults();
    };
    return engine::EngineServices::Current().Get<Table>().entries;
}

void ZeltClassTable::Remove(std::string_view name) {
    // Erases every entry with exactly this name; an unknown name changes nothing.
    std::erase_if(Entries(), [name](const Entry& e) { return e.name == name; });
}

}  // namespace assets
