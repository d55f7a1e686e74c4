// Per-item cost of pending delayed calls and of copying a template with six components.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Heap bytes in use, so the copy benchmark can report bytes per copy.
size_t HeapInUse() { return mallinfo2().uordblks; }

struct Target : BehaviourT<Target> {
    int calls = 0;
    void Fire() { ++calls; }
    const MethodTable* Methods() const override {
        // Built on the first call and shared by every Target, so the returned pointer stays valid;
        // the "Fire" entry is what lets Invoke find the method by its name.
        static MethodTable t = MethodTable().Add("Fire", &Target::Fire);
        return &t;
    }
};

// N only makes each instantiation a separate type, so one object can carry several parts without
// repeating a component type.
template <int N>
struct Part : BehaviourT<Part<N>> {
    float values[8] = {};
    Ref<GameObject> link;
    // Passes link to the clone map so that a reference into the template's tree can be switched to
    // the matching object of the copy.
    void RemapReferences(const CloneMap& map) override { map.Remap(link); }
};

void BM_PendingDelayedCallsPerFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Runtime rt;
    auto* t = GameObject::Create("t")->AddComponent<Target>();
    const int pending = int(state.range(0));
    // Far in the future: measured is the cost of carrying them, frame after frame.
    for (int i = 0; i < pending; ++i) t->Invoke("Fire", 1e6f + float(i));
    for (auto _ : state) rt.Step();
    // Inverted rate, elapsed seconds divided by calls carried: 1000 frames with 10000 calls in 0.1
    // s give 1e-8, or 10 ns.
    state.counters["ns_per_pending_call"] =
        benchmark::Counter(double(state.iterations()) * pending, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pending"] = double(rt.pendingInvokeCount());
}
BENCHMARK(BM_PendingDelayedCallsPerFrame)->Arg(10000);

void BM_DueDelayedCalls(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Runtime rt;
    auto* t = GameObject::Create("t")->AddComponent<Target>();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) t->Invoke("Fire", 0);
        rt.Step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DueDelayedCalls);

void BM_CopyTemplateWithSixComponents(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Runtime rt;
    auto* tmpl = GameObject::CreateTemplate("Piece");
    auto* child = GameObject::Create("face", tmpl);
    tmpl->AddComponent<Part<0>>()->link = child;
    tmpl->AddComponent<Part<1>>();
    tmpl->AddComponent<Part<2>>();
    tmpl->AddComponent<Part<3>>();
    tmpl->AddComponent<Part<4>>();
    child->AddComponent<Part<5>>();
    auto* parent = GameObject::Create("blocks");
    size_t bytes = 0;
    int64_t copies = 0;
    for (auto _ : state) {
        size_t before = HeapInUse();
        auto* copy = Instantiate(*tmpl, parent);
        bytes += HeapInUse() - before;
        ++copies;
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        // Runs before the current copy is destroyed, so at copy 1000 it clears the 999 earlier
        // ones; the pause keeps this out of the time.
        if (copies % 1000 == 0) rt.Step();  // free what was destroyed
        Destroy(copy);
        state.ResumeTiming();
    }
    state.counters["bytes_per_copy"] = double(bytes) / double(copies);
}
BENCHMARK(BM_CopyTemplateWithSixComponents);

}  // namespace

