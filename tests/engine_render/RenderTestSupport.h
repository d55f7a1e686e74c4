/*
 * Gives the rendering tests a common ground: a running engine with a fixed frame time, a tagged
 * camera, solid-colour sprites, and checks for colours and log entries. Tests derive from
 * RenderFixture, build a scene with MakeCamera and MakeSprite, then step the runtime or draw
 * directly. The objects made here are returned as plain pointers to components on GameObjects.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace rendertest {

// Quarter-second frames keep animation times exact.
struct RenderFixture : ::testing::Test {
    // Declared before the runtime, so it is built first and destroyed last and is there for the
    // runtime's whole life.
    engine::LogCapture log;
    engine::Runtime rt{engine::RuntimeOptions{.headlessFrameDelta = 0.25f}};

    // The screen state is static and would carry over between tests, so it is reset on both sides.
    RenderFixture() { engine::Screen::Reset(); }
    ~RenderFixture() override { engine::Screen::Reset(); }

    // Usable in the member initializers of derived fixtures, because the runtime is already up by
    // then. The default position puts the plane z 0 ten units in front of the camera.
    engine::Camera* MakeCamera(float orthoSize = 5, engine::Vector3 pos = {0, 0, -10}) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(pos);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographicSize = orthoSize;
        cam->backgroundColor = engine::Color::black();
        return cam;
    }
};

// A sprite of one solid colour, `units` world units square (100 pixels per unit).
inline std::shared_ptr<engine::Sprite> SolidSprite(engine::Color c, float units = 1) {
    // At 10 pixels per unit, 2 units give a 20 x 20 texture. The size is cut to whole pixels, so
    // 0.25 units would give 2 pixels and a sprite of 0.2 units; use multiples of 0.1.
    int px = int(units * 10);
    auto tex = std::make_shared<engine::Texture>(px, px);
    tex->Fill(c);
    return engine::Sprite::Create(tex, {}, {0.5f, 0.5f}, 10);
}

inline engine::SpriteRenderer* MakeSprite(const char* name, engine::Color c, engine::Vector3 pos, int order = 0,
                                          float units = 1) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = SolidSprite(c, units);
    r->sortingOrder = order;
    return r;
}

// The default tolerance is about 5 steps of an 8-bit channel, which leaves room for rounding in
// blending and rasterizing.
inline void ExpectColorNearImpl(engine::Color actual, engine::Color expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Compares colours channel by channel; failures name the calling line.
#define EXPECT_COLOR_NEAR(...)                   \
    do {                                         \
        SCOPED_TRACE("colour check");            \
        rendertest::ExpectColorNearImpl(__VA_ARGS__); \
    } while (0)

// Whether a captured log has an entry of the level containing the fragment.
inline bool LogHas(const engine::LogCapture& log, engine::LogLevel level, std::string_view fragment) {
    for (const auto& e : log.Entries())
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace rendertest
