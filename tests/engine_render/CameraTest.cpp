/*
 * Checks how a camera turns world points into screen pixels and back, and which camera counts as
 * the main one. The tests build cameras with MakeCamera on the fixture's running engine and query
 * them at once, without stepping a frame. The mapping depends on state set beforehand: the
 * reported screen size, the camera's transform, its viewport rect as fractions of the screen, and
 * its orthographic size, which is half the visible height in world units.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

using namespace engine;
using rendertest::RenderFixture;

namespace {

struct render_camera : RenderFixture {};

TEST_F(render_camera, WorldToScreenMapsTheOrthographicBoxOntoTheViewport) {
    struct Case {
        const char* name;
        Vector2 screen;
        Rect viewport;
        float size;
        Vector3 camPos;
        Vector3 world;
        Vector3 expected;
    };
    // Expected x and y are pixels from the bottom left, and z is the distance in front of the
    // camera. In the letterbox case the viewport starts at 0.1 * 2400 = 240 and is 0.8 * 2400 =
    // 1920 high, so its top edge, world y 10, lands at 2160.
    const Case cases[] = {
        {"centre", {540, 960}, {0, 0, 1, 1}, 5, {0, 0, -10}, {0, 0, 0}, {270, 480, 10}},
        {"top edge", {540, 960}, {0, 0, 1, 1}, 5, {0, 0, -10}, {0, 5, 0}, {270, 960, 10}},
        // 540/960 of 5 units high is 2.8125 units to the right edge.
        {"right edge", {540, 960}, {0, 0, 1, 1}, 5, {0, 0, -10}, {2.8125f, 0, 0}, {540, 480, 10}},
        {"moved camera", {540, 960}, {0, 0, 1, 1}, 5, {1, 2, -9.824783f}, {1, 2, 0}, {270, 480, 9.824783f}},
        // Bars left and right: the 1920x1080 fit of a 2560x1080 screen.
        {"pillarbox", {2560, 1080}, {0.125f, 0, 0.75f, 1}, 5, {0, 0, -10}, {0, -5, 0}, {1280, 0, 10}},
        {"letterbox", {1080, 2400}, {0, 0.1f, 1, 0.8f}, 10, {0, 0, -10}, {0, 10, 0}, {540, 2160, 10}},
    };
    Camera* cam = MakeCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One camera serves all the cases, so everything the mapping depends on is set again for
        // each.
        Screen::ReportSize(int(c.screen.x), int(c.screen.y), false);
        cam->rect = c.viewport;
        cam->orthographicSize = c.size;
        cam->gameObject()->transform().SetPosition(c.camPos);
        Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(s.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(s.z, c.expected.z, 1e-4f);
    }
}

TEST_F(render_camera, ScreenAndWorldRoundTripThroughAViewport) {
    Camera* cam = MakeCamera(6.67f, {0.5f, -1.0f, -9.824783f});
    Screen::ReportSize(1080, 2400, false);
    cam->rect = Rect(0.1f, 0.05f, 0.8f, 0.9f);
    cam->gameObject()->transform().SetEulerZ(15);
    // The viewport covers pixels 108..972 by 120..2280, so all these points but the second lie
    // outside it. The mapping has to extrapolate there instead of clamping, or the round trip
    // would not return the same pixel.
    for (Vector3 screen : {Vector3(0, 0, 9.824783f), Vector3(540, 1200, 3), Vector3(1079, 2399, 20), Vector3(17, 2200, 9.824783f)}) {
        Vector3 world = cam->ScreenToWorldPoint(screen);
        Vector3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 2e-3f);
        EXPECT_NEAR(back.y, screen.y, 2e-3f);
        EXPECT_NEAR(back.z, screen.z, 1e-4f);
    }
}

TEST_F(render_camera, ScreenPointAtMinusCameraDepthLandsOnThePlaneZeroAndScalesWithTheViewport) {
    Camera* cam = MakeCamera(5, {0, 0, -9.824783f});
    float camZ = cam->gameObject()->transform().position().z;
    // The z of a screen point is a depth from the camera, so the negated camera z reaches world z
    // 0.
    Vector3 world = cam->ScreenToWorldPoint(Vector3(540, 0, 0 - camZ));
    EXPECT_NEAR(world.z, 0, 1e-5f);
    EXPECT_NEAR(world.x, 2.8125f, 1e-4f);  // the right edge of a 540x960 screen
    EXPECT_NEAR(world.y, -5, 1e-4f);
    // Halving the viewport width halves the pixels per unit across.
    cam->rect = Rect(0, 0, 0.5f, 1);
    // Pixel 270 is now the right edge of a viewport 270 wide and 960 high: 270 / 960 * 5 = 1.40625
    // units from the centre.
    EXPECT_NEAR(cam->ScreenToWorldPoint(Vector3(270, 480, 10)).x, 1.40625f, 1e-4f);
}

TEST_F(render_camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // An enabled camera without the tag must not be picked, even when it is the only one.
    auto* other = GameObject::Create("UI Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object rules a camera out just as disabling the component does.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // No frame runs after Destroy, so the camera has to drop out immediately. The list then holds
    // just the untagged camera, since second's object is still inactive.
    Destroy(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], other);
}

}  // namespace
