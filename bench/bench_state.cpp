// The driver's `state` line with many stored preference keys: it must grow linearly with
// the number of keys (reported as the complexity of the run).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"
#include "game/driver/StateWriter.h"

namespace {

namespace fs = std::filesystem;

void BM_StateWithStoredKeys(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "mb_bench_stateXXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const fs::path dir = pattern;
    {
        // Written directly: storing the keys one by one would rewrite the file each time.
        std::ofstream out(dir / engine::Preferences::kFileName);
        out << "{";
        for (int64_t i = 0; i < state.range(0); ++i) out << (i ? "," : "") << "\"key" << i << "\":" << i;
        out << "}";
    }
    engine::Preferences::SetDataDirectory(dir);
    engine::Runtime runtime;
    game::driver::StateWriter writer(runtime);
    for (auto _ : state) benchmark::DoNotOptimize(writer.TakeLine());
    state.SetComplexityN(state.range(0));
    engine::Preferences::SetDataDirectory({});
    fs::remove_all(dir);
}
BENCHMARK(BM_StateWithStoredKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oNLogN);

}  // namespace

