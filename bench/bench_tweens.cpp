// Per-frame cost of many running tweens, per tween, and the heap allocations a frame makes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

namespace {
// Counts calls of the replaced operator new in the whole program, so only the difference of two
// readings says anything about a stretch of code. The default array new ends up here as well.
size_t g_allocations = 0;
}  // namespace

// Counting replacement of the global allocator; GCC cannot see that new and delete pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    // malloc(0) may return null, which would look like a failed allocation, so a size of 0 asks
    // for one byte.
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// Compilers may call this sized form instead of the plain one, so both must release with free what
// malloc returned.
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

enum class Kind { Scale, LocalMoveX, WorldMoveX, Accessor };

// Tweens far longer than the run, so every frame carries all of them.
void RunTweens(benchmark::State& state, Kind kind) {
    Log::SetEchoToStderr(false);
    Runtime rt;
    const int count = int(state.range(0));
    GameObject* root = GameObject::Create("root");
    // Keeps local and world x apart: a world x of 5 is a local x of 4 under this root.
    root->transform().SetPosition({1, 2, 0});
    // Sized once and not resized later, because the accessor tweens keep pointers to its elements.
    std::vector<float> values(size_t(count), 0.0f);
    auto& tweens = rt.System<TweenManager>();
    for (int i = 0; i < count; ++i) {
        Transform* t = &GameObject::Create("piece", root)->transform();
        switch (kind) {
            case Kind::Scale:
                DOScale(t, 2, 1e6f).SetEase(Ease::OutBack).SetId("lifeIcon");
                break;
            case Kind::LocalMoveX:
                DOLocalMoveX(t, 5, 1e6f).SetEase(Ease::OutCubic);
                break;
            case Kind::WorldMoveX:
                DOMoveX(t, 5, 1e6f);
                break;
            case Kind::Accessor: {
                float* v = &values[size_t(i)];
                Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1, 1e6f).SetUpdate(true);
                break;
            }
        }
    }
    // One frame outside the measurement, so work done on a tween's first advance isn't counted as
    // a per-frame allocation.
    tweens.Advance(1 / 60.0f, 1 / 60.0f);
    size_t before = g_allocations;
    for (auto _ : state) tweens.Advance(1 / 60.0f, 1 / 60.0f);
    // The rate is tweens per second, and the inversion turns it into seconds per tween. A frame of
    // 0.5 ms with 10000 tweens gives 50 ns.
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(g_allocations - before) / double(state.iterations());
    // Equal to the number started if no tween ended during the run.
    state.counters["running"] = double(tweens.ActiveCount());
}

void BM_ScaleTweensPerFrame(benchmark::State& s) {
    RunTweens(s, Kind::Scale);
}
void BM_LocalMoveXTweensPerFrame(benchmark::State& s) {
    RunTweens(s, Kind::LocalMoveX);
}
void BM_WorldMoveXTweensPerFrame(benchmark::State& s) {
    RunTweens(s, Kind::WorldMoveX);
}
void BM_AccessorTweensPerFrame(benchmark::State& s) {
    RunTweens(s, Kind::Accessor);
}
BENCHMARK(BM_ScaleTweensPerFrame)->Arg(10000);
BENCHMARK(BM_LocalMoveXTweensPerFrame)->Arg(10000);
BENCHMARK(BM_WorldMoveXTweensPerFrame)->Arg(10000);
BENCHMARK(BM_AccessorTweensPerFrame)->Arg(10000);

// Starting, finishing and recycling: 1000 short tweens begun every frame.
void BM_TweenChurn(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Runtime rt;
    Transform* t = &GameObject::Create("icon")->transform();
    auto& tweens = rt.System<TweenManager>();
    for (auto _ : state) {
        // 0.05 s is three frames of 1/60 s, so from then on tweens end while new ones begin.
        for (int i = 0; i < 1000; ++i) DOScale(t, 1, 0.05f).SetId("lifeIcon0");
        tweens.Advance(1 / 60.0f, 1 / 60.0f);
    }
    // One item is one tween started, so the reported rate is tweens per second, not frames.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenChurn);

}  // namespace

