// The input registry with 1 000 keys posted and read every frame: time per post (queued
// and applied by the clock's tick), time per query, and heap allocations per post once
// the records, queues and entries exist. Then 10 on-screen joysticks dragged and posting
// for 1 000 frames, with their allocations per post.
// This file replaces the global operator new to count allocations; GCC takes the
// replacement's malloc/free for a mismatched pair once both are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "input/controls/InputJoystick.h"
#include "input/controls/InputJoystickFourDirect.h"
#include "input/controls/InputJoystickTwoAxis.h"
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

// Ten joysticks of the three kinds held by ten fingers, each dragged to a new point and
// posting every frame: 4 posting their deflection, 3 feeding four directions, 3 feeding
// two axes (22 posts a frame), applied by the clock's tick. One iteration is one frame.
struct Sticks {
    engine::Runtime rt;
    std::vector<game::JoystickGeometry*> geometry;
    std::vector<engine::IDragHandler*> drag;
    std::vector<engine::Behaviour*> posting;
    std::vector<engine::PointerEventData> fingers;
    int postsPerFrame = 0;

    template <class T>
    T* Make(engine::GameObject* canvas, int i) {
        engine::GameObject* go = engine::GameObject::Create("Stick" + std::to_string(i), canvas);
        auto* rect = engine::RectTransform::Of(go);
        rect->SetSizeDelta({200, 200});
        rect->SetAnchoredPosition({float(i % 5) * 150 - 300, float(i / 5) * 300 - 150});
        engine::GameObject* bg = engine::GameObject::Create("Background", go);
        engine::RectTransform::Of(bg)->SetSizeDelta({160, 160});
        engine::GameObject* knob = engine::GameObject::Create("Handle", bg);
        engine::RectTransform::Of(knob)->SetSizeDelta({40, 40});
        T* stick = go->AddComponent<T>();
        stick->background = engine::RectTransform::Of(bg);
        stick->handle = engine::RectTransform::Of(knob);
        geometry.push_back(stick);
        drag.push_back(stick);
        posting.push_back(stick);
        return stick;
    }

    Sticks() {
        engine::Log::SetEchoToStderr(false);
        rt.scenes().AddBuildScene("Sticks.scene", [](engine::Scene&) {});
        rt.Start("Sticks");
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        engine::RectTransform::Of(canvas);
        canvas->AddComponent<engine::Canvas>();
        for (int i = 0; i < 10; ++i) {
            if (i < 4) {
                Make<game::InputJoystick>(canvas, i)->key = "Stick" + std::to_string(i);
                postsPerFrame += 1;
            } else if (i < 7) {
                auto* s = Make<game::InputJoystickFourDirect>(canvas, i);
                for (std::string* k : {&s->upKey, &s->downKey, &s->leftKey, &s->rightKey})
                    *k += std::to_string(i);
                s->OnValidate();
                postsPerFrame += 4;
            } else {
                auto* s = Make<game::InputJoystickTwoAxis>(canvas, i);
                s->verticalKey += std::to_string(i);
                s->horizontalKey += std::to_string(i);
                s->OnValidate();
                postsPerFrame += 2;
            }
        }
        rt.Step();  // first frames: the geometry is taken
        fingers.resize(geometry.size());
        for (size_t i = 0; i < geometry.size(); ++i) {
            fingers[i].pointerId = int(i);
            fingers[i].position = Centre(i);
            dynamic_cast<engine::IPointerDownHandler*>(drag[i])->OnPointerDown(fingers[i]);
        }
    }
    engine::Vector2 Centre(size_t i) const {
        return engine::RectTransformUtility::WorldToScreenPoint(
            nullptr, geometry[i]->background->transform()->position());
    }
    // Every finger to a point on a circle around its stick, then the late posts.
    void Frame(int frame) {
        const float a = float(frame) * 0.1f;
        for (size_t i = 0; i < drag.size(); ++i) {
            fingers[i].position =
                Centre(i) + engine::Vector2(std::cos(a + float(i)), std::sin(a + float(i))) * 90;
            drag[i]->OnDrag(fingers[i]);
            posting[i]->LateUpdate();
        }
        InputCtrl::ApplyPending(frame);
    }
};

void BM_JoystickPosts(benchmark::State& state) {
    Sticks w;
    int frame = 100;
    for (int warm = 0; warm < 3; ++warm) w.Frame(frame++);
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) w.Frame(frame++);
    g_counting = false;
    // Every key took a post in the last frame, or there is nothing to count.
    int fresh = 0;
    for (const auto& [key, entry] : InputCtrl::memo) fresh += entry.data && entry.data->frame == frame - 1;
    if (fresh < w.postsPerFrame) state.SkipWithError("the joysticks did not post every frame");
    const double posts = double(state.iterations()) * w.postsPerFrame;
    state.SetItemsProcessed(int64_t(posts));
    state.counters["ns_per_post"] =
        benchmark::Counter(posts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_post"] = double(g_allocations.load()) / posts;
    state.counters["allocs"] = double(g_allocations.load());
}
BENCHMARK(BM_JoystickPosts)->Iterations(1000);

}  // namespace

