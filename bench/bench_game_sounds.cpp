// Start-up cost of synthesizing the game's sound set: the whole set as the game builds it
// (clips side by side) and each music track alone (the longest decides the whole).
#include <benchmark/benchmark.h>

#include "audio/GameMusic.h"
#include "audio/GameSounds.h"

namespace {

void BM_BuildGameSounds(benchmark::State& state) {
    for (auto _ : state) {
        auto sounds = game::BuildGameSounds();
        benchmark::DoNotOptimize(sounds);
    }
}
BENCHMARK(BM_BuildGameSounds)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

template <engine::AudioClipPtr (*Build)()>
void BM_BuildTrack(benchmark::State& state) {
    double seconds = 0.0;
    for (auto _ : state) {
        auto clip = Build();
        seconds = clip->length();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_BuildTrack<game::BuildNormalModeMusic>)->Name("BM_BuildTrack/bgm")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTrack<game::BuildHardModeMusic>)->Name("BM_BuildTrack/hardModeBgm")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTrack<game::BuildTrueEndingMusic>)->Name("BM_BuildTrack/trueEndBgm")->Unit(benchmark::kMillisecond);

}  // namespace

