// The asset facade at start-up and in steady use: the package's initialization over a
// database of 10 000 entries made by the database builder (time to completion and the heap
// it leaves in use), and a load by key of an asset that is already loaded.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "assets/ZeltAssets.h"
#include "assets/database/ZeltTypes.h"
#include "engine/core/Log.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

namespace {

namespace fs = std::filesystem;
constexpr int kEntries = 10000;

// A resource folder holding the database the builder made from a generated manifest, and
// the one asset the loads read.
class BenchWorld {
public:
    BenchWorld() {
        engine::Log::SetEchoToStderr(false);
        root_ = fs::temp_directory_path() / ("zelt-facade-bench-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "bench");
        std::ofstream(root_ / "bench" / "item0.txt") << "item zero";
        nlohmann::json entries = nlohmann::json::array();
        for (int i = 0; i < kEntries; ++i) {
            char guid[33];
            std::snprintf(guid, sizeof guid, "%032x", i + 1);
            entries.push_back(
                {{"guid", guid},
                 {"provider", "assets.ResourcesProvider"},
                 {"keys", {"Item/" + std::to_string(i), "label" + std::to_string(i % 10)}},
                 {"assets", {{{"type", "engine.TextAsset"}, {"path", "bench/item" + std::to_string(i)}}}}});
        }
        nlohmann::json manifest = {{"types", {{{"module", "Engine"}, {"types", {"engine.TextAsset"}}}}},
                                   {"entries", entries}};
        std::ofstream(root_ / "manifest.json") << manifest.dump();
        // The builder sits next to the benchmarks in the build tree.
        fs::path builder =
            fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "zeltdb";
        std::string command =
            builder.string() + " " + (root_ / "manifest.json").string() + " " + root_.string();
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("the database builder failed: " + command);
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_);
    }
    ~BenchWorld() {
        engine::Resources::SetRoot(savedRoot_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // A fresh package in a fresh runtime, nothing loaded yet.
    void Restart() {
        runtime_.reset();
        assets::ZeltAssets::Shutdown();
        assets::ZeltTypes::SetInstance(nullptr);
        engine::Resources::ClearCache();
        assets::ZeltAssets::Install();
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->scenes().AddBuildScene("Assets/Scenes/Main.scene", [](engine::Scene&) {});
        runtime_->scenes().LoadScene("Main");
    }
    void Stop() {
        runtime_.reset();
        assets::ZeltAssets::Shutdown();
    }

private:
    fs::path root_, savedRoot_;
    std::unique_ptr<engine::Runtime> runtime_;
};

// Kept by the engine services, so it ends inside main, before they do.
BenchWorld& World() { return engine::EngineServices::Current().Get<BenchWorld>(); }

void BM_InitializeOver10000Entries(benchmark::State& state) {
    size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World().Restart();
        size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        auto init = assets::ZeltAssets::InitializeAsync();
        init.WaitForCompletion();
        state.PauseTiming();
        heap = mallinfo2().uordblks - before;
        if (assets::ZeltAssets::ResourceLocators().size() != 2) state.SkipWithError("initialization failed");
        state.ResumeTiming();
    }
    state.counters["heap_MiB"] = double(heap) / (1024.0 * 1024.0);
    World().Stop();
}
BENCHMARK(BM_InitializeOver10000Entries)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadAssetByKeyLoaded(benchmark::State& state) {
    World().Restart();
    assets::ZeltAssets::InitializeAsync().WaitForCompletion();
    using Text = std::shared_ptr<engine::TextAsset>;
    if (!assets::ZeltAssets::LoadAssetAsync<Text>("Item/0").WaitForCompletion())
        state.SkipWithError("no asset");
    for (auto _ : state) {
        auto h = assets::ZeltAssets::LoadAssetAsync<Text>("Item/0");
        benchmark::DoNotOptimize(h.WaitForCompletion());
    }
    World().Stop();
}
BENCHMARK(BM_LoadAssetByKeyLoaded);

}  // namespace
