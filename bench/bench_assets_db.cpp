// Start-up cost of the asset database: decoding stored keys and indexing a database, and
// the cost of one lookup afterwards.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/ZeltManager.h"
#include "assets/database/AssetLocator.h"
#include "assets/database/ZeltDatabase.h"
#include "assets/database/ZeltTypes.h"
#include "engine/core/Log.h"

namespace {

// Entry i gets two keys, one text and one integer, and an asset path equal to its text key. Entry
// 7 answers to "Localization/Table7" and to 7, and 2000 entries bring 4000 distinct keys.
std::shared_ptr<assets::ZeltDatabase> MakeDatabase(int entries) {
    auto db = std::make_shared<assets::ZeltDatabase>();
    for (int i = 0; i < entries; ++i) {
        assets::ZeltEntry e;
        e.guid = "entry-guid-" + std::to_string(i);
        e.keys = {assets::ZeltKey::From("Localization/Table" + std::to_string(i)), assets::ZeltKey::From(int32_t(i))};
        e.providerTypeName = "assets.ResourcesProvider";
        e.assets = {{0, "Localization/Table" + std::to_string(i)}};
        db->entries.push_back(std::move(e));
    }
    return db;
}

void BM_DecodeKey(benchmark::State& state) {
    // The key is made once outside the loop, so only To() is timed.
    assets::ZeltKey key = assets::ZeltKey::From("Localization/MainLocaleTable");
    for (auto _ : state) benchmark::DoNotOptimize(key.To());
}
BENCHMARK(BM_DecodeKey);

void BM_IndexDatabase(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    assets::ZeltTypes::SetInstance(std::make_shared<assets::ZeltTypes>());
    assets::ZeltManager manager;
    manager.SetCatalogData(MakeDatabase(int(state.range(0))));
    for (auto _ : state) {
        // A fresh locator makes each pass index the whole database; its destruction is timed too.
        assets::AssetLocator locator;
        locator.Init(manager);
        benchmark::DoNotOptimize(locator.Data().size());
    }
    // Counts entries, not keys: 10 passes over 2000 entries make 20000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The instance set above is global, so it is cleared for whatever runs next.
    assets::ZeltTypes::SetInstance(nullptr);
}
BENCHMARK(BM_IndexDatabase)->Arg(100)->Arg(2000);

void BM_Locate(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    assets::ZeltTypes::SetInstance(std::make_shared<assets::ZeltTypes>());
    assets::ZeltManager manager;
    manager.SetCatalogData(MakeDatabase(2000));
    assets::AssetLocator locator;
    locator.Init(manager);
    // Number 1234 lies within the 2000 entries made above, so the key names an existing entry.
    // Indexing is done before timing starts.
    assets::KeyObject key("Localization/Table1234");
    assets::IList<std::shared_ptr<assets::IZeltLocation>> found;
    for (auto _ : state) benchmark::DoNotOptimize(locator.Locate(key, nullptr, found));
    assets::ZeltTypes::SetInstance(nullptr);
}
BENCHMARK(BM_Locate);

}  // namespace
