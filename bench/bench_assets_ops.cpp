// Operation pump, manager cache and handle costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/IZeltLocation.h"
#include "assets/ZeltManager.h"
#include "assets/ZeltProvider.h"
#include "assets/operations/Awaiter.h"
#include "assets/operations/OperationQueue.h"
#include "assets/operations/ZeltAsyncOperationBase.h"
#include "engine/core/Log.h"

namespace {

// Never finishes: every visit costs one step.
class Pending : public assets::ZeltAsyncOperationBase<int> {
public:
    int steps = 0;

protected:
    void InvokeWaitForCompletion() override { ++steps; }
};

// One frame of the pump stays at 100 steps however long the queue is.
void BM_PumpFrame(benchmark::State& state) {
    assets::OperationQueue queue;
    std::vector<std::shared_ptr<Pending>> ops;
    // ops keeps its own shared pointer to each operation, so the step counters can still be read
    // after the loop whatever the queue does with its entries.
    for (int i = 0; i < state.range(0); ++i) {
        auto op = std::make_shared<Pending>();
        op->Start(nullptr);
        queue.Await(op);
        ops.push_back(op);
    }
    for (auto _ : state) queue.Update();
    // The counters add up over all frames, so dividing by the iteration count gives the average
    // per frame: 50000 steps over 500 frames are 100.
    long steps = 0;
    for (auto& op : ops) steps += op->steps;
    state.counters["steps/frame"] = benchmark::Counter(double(steps) / double(state.iterations()));
}
BENCHMARK(BM_PumpFrame)->Arg(100)->Arg(1000)->Arg(10000);

class Location : public assets::IZeltLocation {
public:
    explicit Location(std::string providerId) : providerId_(std::move(providerId)) {}
    const std::optional<std::string>& InternalId() const override { return id_; }
    const std::optional<std::string>& ProviderId() const override { return providerId_; }
    const std::optional<std::string>& Guid() const override { return guid_; }
    const engine::TypeInfo* AssetType() const override { return &engine::TypeOf<std::string>(); }
    const std::optional<std::string>& ResourcesPath() const override { return id_; }
    std::string ToString() const override { return *id_; }

private:
    std::optional<std::string> id_ = "Tables/MainLocaleTable", providerId_, guid_ = "0f4c2a7e9b1d4e3f";
};

// Never completes, so every request meets the shared, unfinished operation.
class SlowProvider : public assets::ZeltProvider {
public:
    void Consume(assets::IProviderOperation&) override {}
    void Init(assets::ZeltManager&) override {}
    const engine::TypeInfo* GetDefaultType(const assets::IZeltLocation& l) override { return l.AssetType(); }
    // Accepts whatever it is asked, null pointers included, since neither argument is read.
    bool CanProvide(const engine::TypeInfo*, const assets::IZeltLocation*) override { return true; }
};

void BM_ProvideResourceCacheHit(benchmark::State& state) {
    // The queue is static state reached without an instance, so it is emptied here and again at
    // the end to keep operations from passing between benchmarks.
    assets::Awaiter::Queue().Clear();
    assets::ZeltManager rm;
    auto provider = std::make_shared<SlowProvider>();
    rm.ResourceProviders().Add(provider);
    auto location = std::make_shared<Location>(provider->ProviderId());
    // Made before the timed loop and held until the function returns, so the loop times only
    // repeat requests for the same location.
    auto first = rm.ProvideResource<std::string>(location);
    for (auto _ : state) {
        // The handle dies at the end of each pass, so the time covers releasing it as well as
        // obtaining it.
        auto h = rm.ProvideResource<std::string>(location);
        benchmark::DoNotOptimize(h);
    }
    assets::Awaiter::Queue().Clear();
}
BENCHMARK(BM_ProvideResourceCacheHit);

void BM_HandleCopyAndCompare(benchmark::State& state) {
    auto a = std::make_shared<Pending>();
    auto b = std::make_shared<Pending>();
    // Two separate operations give one comparison that matches and one that does not; the loop
    // also times the copy, the conversion to an untyped handle and the destruction of both.
    assets::AsyncOperationHandle<int> ha = a->Handle(), hb = b->Handle();
    for (auto _ : state) {
        assets::AsyncOperationHandle<int> copy = ha;
        bool same = copy == ha;
        bool other = copy == hb;
        assets::AsyncOperationHandle<> typeless = copy;
        benchmark::DoNotOptimize(same);
        benchmark::DoNotOptimize(other);
        benchmark::DoNotOptimize(typeless);
    }
}
BENCHMARK(BM_HandleCopyAndCompare);

}  // namespace

