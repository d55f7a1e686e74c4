// The input registry with 1 000 keys posted and read every frame: time per post (queued
// and applied by the clock's tick), time per query, and heap allocations per post once
// the records, queues and entries exist.
// This file replaces the global operator new to count allocations; GCC takes the
// replacement's malloc/free for a mismatched pair once both are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "input/registry/InputBase.h"
#include "input/registry/InputCtrl.h"
#include "input/registry/InputStartup.h"

namespace {

// Every allocation of this program is counted while `g_counting` is on.
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

}  // namespace

void* operator new(size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace {

using game::InputCtrl;
using game::InputState;

constexpr int kKeys = 1000;

class Producer : public engine::ComponentT<Producer, game::InputBase> {
public:
    std::string key;
    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Release() override {}
};

struct World {
    engine::Runtime rt;
    std::vector<Producer*> producers;
    std::vector<std::string> keys;
    World() {
        engine::Log::SetEchoToStderr(false);
        rt.scenes().AddBuildScene("Bench.scene", [](engine::Scene&) {});
        game::InputStartup::Install();
        rt.Start("Bench");  // the framework's start-up: clock, display on request
        engine::GameObject* go = engine::GameObject::Create("Producers");
        for (int i = 0; i < kKeys; ++i) {
            auto* p = go->AddComponent<Producer>();
            p->key = "key" + std::to_string(i);
            keys.push_back(p->key);
            producers.push_back(p);
        }
    }
    void PostAll(int frame) {
        for (int i = 0; i < kKeys; ++i) {
            if (i % 2)
                producers[size_t(i)]->PostValue(InputState::Input, float(frame % 7));
            else
                producers[size_t(i)]->PostValue(InputState::Input, (frame % 2) == 0);
        }
    }
};

// Posting and the tick that applies the posts, without the rest of the frame.
void BM_PostAndApply(benchmark::State& state) {
    World w;
    int frame = 1;
    for (int warm = 0; warm < 3; ++warm, ++frame) {
        w.PostAll(frame);
        InputCtrl::ApplyPending(frame);
    }
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        w.PostAll(frame);
        InputCtrl::ApplyPending(frame);
        ++frame;
    }
    g_counting = false;
    const double posts = double(state.iterations()) * kKeys;
    state.SetItemsProcessed(int64_t(posts));
    state.counters["ns_per_post"] =
        benchmark::Counter(posts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_post"] = double(g_allocations.load()) / posts;
}
BENCHMARK(BM_PostAndApply);

// Reads of the last completed frame: a value, a button and the pressed test per key.
void BM_Query(benchmark::State& state) {
    World w;
    w.PostAll(0);
    w.rt.Step();  // applied; read during the next frame
    float sink = 0;
    for (const std::string& k : w.keys) sink += InputCtrl::GetValue<float>(k);  // keys seen once
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        for (int i = 0; i < kKeys; i += 2) {
            sink += InputCtrl::GetButton(w.keys[size_t(i)]) ? 1.0f : 0.0f;
            sink += InputCtrl::GetValue<float>(w.keys[size_t(i + 1)]);
        }
        benchmark::DoNotOptimize(sink);
    }
    g_counting = false;
    const double queries = double(state.iterations()) * kKeys;
    state.SetItemsProcessed(int64_t(queries));
    state.counters["ns_per_query"] =
        benchmark::Counter(queries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_query"] = double(g_allocations.load()) / queries;
}
BENCHMARK(BM_Query);

// Whole frames: 1 000 posts, 1 000 reads, the clock's update and tick.
void BM_Frame(benchmark::State& state) {
    World w;
    int frame = 0;
    for (int warm = 0; warm < 3; ++warm) {
        w.PostAll(frame++);
        w.rt.Step();
    }
    float sink = 0;
    for (auto _ : state) {
        w.PostAll(frame++);
        for (const std::string& k : w.keys) sink += InputCtrl::GetValue<float>(k);
        w.rt.Step();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kKeys);  // keys posted and read
}
BENCHMARK(BM_Frame);

}  // namespace

