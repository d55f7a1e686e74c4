/*
 * Checks what the canvases hand to the renderer: which quads come out, in which order, with which
 * screen positions, texture coordinates and colours. GuiDraw::Draw empties the fixture's
 * DrawFrame, refreshes the canvases and lets the UISystem draw into it; tests then read the
 * overlay or world list as plain vertices, without a runtime step. The last test goes without the
 * fixture and reads real pixels from an offscreen backend.
 */
#include "engine/render/Camera.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Text.h"
#include "GuiFixture.h"
#include "Required.h"

using namespace engine;
using namespace uitest;

namespace {

struct GuiDraw : GuiFixture {
    Canvas* canvas = MakeCanvas("Canvas");
    DrawFrame frame;
    // The same size as GuiWorld gives the UISystem, so one canvas unit is one pixel in the
    // expected positions.
    GuiDraw() { frame.SetScreenSize({800, 600}); }

    Image* MakeImage(const std::string& name, Vector2 size, Vector2 pos, GameObject* parent = nullptr) {
        auto* rt = MakeRect(parent ? parent : canvas->gameObject(), name, size, pos);
        return rt->gameObject()->AddComponent<Image>();
    }
    const DrawList& Draw(int layer = 0) {
        // The returned list belongs to frame, which the next Draw clears and fills again, so a
        // reference kept from an earlier call no longer shows the old result.
        frame.Clear();
        ui.RefreshCanvases();
        ui.Draw(frame);
        return frame.Overlay(layer);
    }
    static std::vector<Vector2> Positions(const DrawList& list) {
        std::vector<Vector2> out;
        for (auto& v : list.vertices()) out.push_back(v.position);
        return out;
    }
    // The empty rect stands for the whole texture, so the sprite is w x h pixels; ppu is what
    // SetNativeSize weighs against the canvas.
    static std::shared_ptr<Sprite> MakeSprite(int w, int h, float ppu = 100) {
        return Sprite::Create(std::make_shared<Texture>(w, h), {}, {0.5f, 0.5f}, ppu);
    }
};

}  // namespace

TEST_F(GuiDraw, ImageDrawsItsRectangleInScreenPixels) {
    Image* img = MakeImage("I", {100, 50}, {50, 0});
    img->color = Color(1, 0, 0, 1);
    const DrawList& list = Draw();
    ASSERT_EQ(list.vertices().size(), 4u);
    // Corners run bottom left, bottom right, top right, top left, with y upward: centre (450,
    // 300), half size 50x25.
    EXPECT_EQ(Positions(list), (std::vector<Vector2>{{400, 275}, {500, 275}, {500, 325}, {400, 325}}));
    EXPECT_EQ(list.vertices()[0].color, Color(1, 0, 0, 1));
}

TEST_F(GuiDraw, WhatIsNotShownIsNotDrawn) {
    MakeImage("clear", {10, 10}, {})->color = Color::clear();
    MakeImage("disabled", {10, 10}, {})->SetEnabled(false);
    MakeImage("inactive", {10, 10}, {})->gameObject()->SetActive(false);
    EXPECT_TRUE(Draw().vertices().empty());
    canvas->SetEnabled(false);
    MakeImage("under a disabled canvas", {10, 10}, {});
    EXPECT_TRUE(Draw().vertices().empty());
}

TEST_F(GuiDraw, DrawOrderIsHierarchyOrderAndCanvasesGoToTheirLayers) {
    Image* first = MakeImage("first", {10, 10}, {-100, 0});
    MakeImage("child", {10, 10}, {0, 0}, first->gameObject());
    MakeImage("second", {10, 10}, {100, 0});
    Canvas* top = MakeCanvas("Top", 3);
    MakeImage("on top", {10, 10}, {0, 100}, top->gameObject());
    const DrawList& list = Draw();
    std::vector<float> xs;
    // Four vertices an image, the first being its bottom left: 400 - 100 - 5 = 295 for first and
    // for the child centred on it, then 400 + 100 - 5 = 495.
    for (size_t i = 0; i < list.vertices().size(); i += 4) xs.push_back(list.vertices()[i].position.x);
    EXPECT_EQ(xs, (std::vector<float>{295, 295, 495}));
    ASSERT_EQ(frame.overlays().count(3), 1u);
    EXPECT_EQ(frame.overlays().at(3).vertices().size(), 4u);
}

TEST_F(GuiDraw, CameraCanvasDrawsWithTheWorldThroughItsCamera) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 3;
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    MakeImage("I", {100, 100}, {100, 0});
    Draw();
    EXPECT_TRUE(frame.Overlay(0).vertices().empty());
    ASSERT_EQ(frame.World().vertices().size(), 4u);
    // 6 world units fill 600 pixels; the canvas has 600 units there too.
    Vector2 bl = frame.World().vertices()[0].position;
    Vector2 tr = frame.World().vertices()[2].position;
    EXPECT_NEAR(tr.x - bl.x, 100, 0.05);
    EXPECT_NEAR((bl.x + tr.x) / 2, 500, 0.05);
    EXPECT_NEAR((bl.y + tr.y) / 2, 300, 0.05);
}

TEST_F(GuiDraw, FilledAndAspectPreservingImages) {
    Image* img = MakeImage("I", {100, 100}, {});
    img->SetSprite(MakeSprite(64, 32));
    img->type = Image::Type::Filled;
    // A quarter of 100 units, kept from the left edge: x 350..375. The same amount from the top
    // later gives y 325..350.
    img->SetFillAmount(0.25f);
    EXPECT_EQ(Positions(Draw()), (std::vector<Vector2>{{350, 250}, {375, 250}, {375, 350}, {350, 350}}));
    img->fillMethod = Image::FillMethod::Vertical;
    img->fillOrigin = int(Image::OriginVertical::Top);
    EXPECT_EQ(Positions(Draw()), (std::vector<Vector2>{{350, 325}, {450, 325}, {450, 350}, {350, 350}}));
    img->type = Image::Type::Simple;
    // A 2:1 sprite in a 100x100 square becomes 100x50, centred at y 300. The fill amount is still
    // 0.25 but plays no part in the Simple type.
    img->preserveAspect = true;
    EXPECT_EQ(Positions(Draw()), (std::vector<Vector2>{{350, 275}, {450, 275}, {450, 325}, {350, 325}}));
    img->SetFillAmount(2);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
}

TEST_F(GuiDraw, ScrollValueOffsetsThePictureAndWraps) {
    Image* img = MakeImage("Wheel", {100, 100}, {});
    img->SetSprite(MakeSprite(8, 8));
    auto mat = std::make_shared<Material>(Shader::Find("Hidden/InputScrollView"));
    img->SetMaterial(mat);
    // Set after the image got the material: both hold the same object, so the next Draw sees the
    // value.
    mat->SetVector("_ScrollValue", Vector4(0.25f, 0, 0, 0));
    const DrawList& list = Draw();
    // Two pieces: the picture from u 0.25 to 1 over the first three quarters, then the
    // wrapped start from u 0 to 0.25.
    ASSERT_EQ(list.vertices().size(), 8u);
    // Vertices 0..3 are the first piece and 4..7 the second; they meet at 350 + 0.75 * 100 = 425.
    auto& v = list.vertices();
    EXPECT_EQ(v[0].position, Vector2(350, 250));
    EXPECT_EQ(v[1].position, Vector2(425, 250));
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(v[1].uv.x, 1.0f);
    EXPECT_EQ(v[4].position, Vector2(425, 250));
    EXPECT_FLOAT_EQ(v[4].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(v[5].uv.x, 0.25f);
    // Both axes scrolled: four pieces.
    mat->SetVector("_ScrollValue", Vector4(0.5f, 0.5f, 0, 0));
    EXPECT_EQ(Draw().vertices().size(), 16u);
    EXPECT_FLOAT_EQ(mat->GetVector(Shader::PropertyToID("_ScrollValue")).x, 0.5f);
}

TEST_F(GuiDraw, NativeSizeIsTheSpriteSizeInCanvasUnits) {
    Image* img = MakeImage("I", {10, 10}, {});
    auto* rt = img->rectTransform();
    // With stretched anchors the parent's size would add to the size delta, so SetNativeSize has
    // to bring the anchors together.
    rt->SetAnchors({0, 0}, {1, 1});
    img->SetSprite(MakeSprite(64, 32));
    img->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta(), Vector2(64, 32));
    EXPECT_EQ(rt->rect().size(), Vector2(64, 32));
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    // At the canvas's 100 pixels per unit, 64 * 100 / 200 = 32 and 32 * 100 / 200 = 16.
    img->SetSprite(MakeSprite(64, 32, 200));  // twice the pixels per unit of the canvas
    img->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta(), Vector2(32, 16));
    EXPECT_FLOAT_EQ(img->preferredWidth(), 32);
}

TEST_F(GuiDraw, TextDrawsOnceRasterizedAndCoversCjk) {
    Text* text = MakeRect(canvas->gameObject(), "T", {400, 60}, {})->gameObject()->AddComponent<Text>();
    text->SetFontSize(24);
    text->alignment = TextAnchor::MiddleCenter;
    text->SetText("恢复西瓜的情感到 スイカ 수박");
    const DrawList& list = Draw();
    // An empty list is taken to mean that no font was found, so this check must come before the
    // vertices are read.
    if (list.vertices().empty()) MB_SKIP_UNLESS_REQUIRED("no font for text on this machine");
    ASSERT_EQ(list.commands().size(), 1u);
    auto texture = list.commands()[0].texture;
    ASSERT_TRUE(texture);
    int inked = 0;
    // Looks at the fourth byte of each four-byte pixel, its alpha, and counts the pixels more than
    // half opaque.
    for (size_t i = 3; i < texture->pixels().size(); i += 4) inked += texture->pixels()[i] > 128;
    EXPECT_GT(inked, 100);
    // Centred in its rectangle.
    auto& v = list.vertices();
    EXPECT_NEAR((v[0].position.x + v[1].position.x) / 2, 400, 1);
    EXPECT_NEAR((v[0].position.y + v[2].position.y) / 2, 300, 1);
    // The rasterizer is shared with other tests in the process, so its count is compared with an
    // earlier reading and not with a fixed number.
    uint64_t before = TextRasterizer::Shared().rasterizationCount();
    text->color = Color(0, 0, 1, 1);  // colour changes do not rasterize again
    Draw();
    Draw();
    EXPECT_EQ(TextRasterizer::Shared().rasterizationCount(), before);
}

TEST(GuiRendered, CanvasesReachTheRenderersFrame) {
    // The real path: the renderer asks the toolkit for its layers while drawing a frame.
    LogCapture log;
    Runtime rt;
    Screen::Reset();  // 540x960, headless
    auto* canvasObject = GameObject::Create("Canvas");
    RectTransform::Of(canvasObject);
    canvasObject->AddComponent<Canvas>();
    auto place = [&](const char* name, Vector2 pos, Color c) {
        GameObject* go = GameObject::Create(name, canvasObject);
        auto* rt = RectTransform::Of(go);
        rt->SetSizeDelta({100, 100});
        rt->SetAnchoredPosition(pos);
        go->AddComponent<Image>()->color = c;
    };
    place("red", {0, 0}, Color(1, 0, 0, 1));        // x 220..320, y 430..530
    place("blue", {50, 0}, Color(0, 0, 1, 1));      // drawn later, over the red one's right half
    rt.Step();
    auto backend = SdlRenderBackend::Offscreen(540, 960);
    Renderer::Current()->DrawInto(*backend);
    // Red alone covers x 220..270; from 270 to 320 blue lies over it. Row 480 is the middle of
    // 960, so it crosses both squares whichever way y runs.
    EXPECT_EQ(backend->ReadPixel(240, 480), Color(1, 0, 0, 1));
    EXPECT_EQ(backend->ReadPixel(300, 480), Color(0, 0, 1, 1));
    EXPECT_NE(backend->ReadPixel(100, 100), Color(1, 0, 0, 1));
}
