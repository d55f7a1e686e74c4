// The how-to-play card that helps in the first games and then goes; the title screen's
// name, start hint and watermelon; the scenery the camera passes on its way to the title.
#include <gtest/gtest.h>

#include <string>

#include "ScreensWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/scene/Tuning.h"
#include "input/game/ControlLayout.h"
#include "screens/HowToPlayCard.h"

namespace {

using engine::GameObject;
using game::HowToPlayCard;

GameObject* FindIn(GameObject* go, const std::string& name) {
    if (go->name() == name) return go;
    for (auto& child : go->children())
        if (GameObject* found = FindIn(child.get(), name)) return found;
    return nullptr;
}

class HowToPlayTest : public screenstest::ScreensWorld {
protected:
    HowToPlayCard* Card() const { return gm->gameIntroCanvas->GetComponent<HowToPlayCard>(); }
    bool CardShown() const { return Card()->card->activeInHierarchy(); }
    GameObject* Find(const std::string& name) const { return FindIn(gm->gameIntroCanvas.get(), name); }

    void Press(GameObject* control) {
        engine::UISystem::Current()->RefreshCanvases();
        const auto corners = engine::RectTransform::Of(control)->GetWorldCorners();
        engine::PointerEvent e;
        e.position = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        e.kind = engine::PointerEvent::Kind::Down;
        engine::EventSystem::QueuePointer(e);
        Frames(3);
        e.kind = engine::PointerEvent::Kind::Up;
        engine::EventSystem::QueuePointer(e);
        Frames(2);
    }
    GameObject* Control(const std::string& name) const { return FindIn(gm->gameplayCanvas.get(), name); }
};

TEST_F(HowToPlayTest, ShowsTheTouchPictureOfTheChosenLayoutOnAPhoneAndGoesAtTheFirstMove) {
    StartGame();  // the test screen is a portrait phone's
    ASSERT_TRUE(CardShown());
    EXPECT_TRUE(Find("HowToPlayTouch")->activeInHierarchy());
    EXPECT_FALSE(Find("HowToPlayStick")->activeInHierarchy());
    EXPECT_FALSE(Find("HowToPlay")->activeInHierarchy());
    game::ControlLayout::Find()->SetLayout(game::ControlLayout::Stick);
    Frames(1);
    EXPECT_TRUE(Find("HowToPlayStick")->activeInHierarchy());
    EXPECT_FALSE(Find("HowToPlayTouch")->activeInHierarchy());
    game::ControlLayout::Find()->SetLayout(game::ControlLayout::Row);
    Frames(1);

    // Holding a turn button is the first move.
    Press(Control("BlockLButton"));
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(gm->gameIntroCanvas->activeSelf());  // the overlay itself stays as the first start set it
}

TEST_F(HowToPlayTest, ItsCloseButtonSendsItAway) {
    StartGame();
    ASSERT_TRUE(CardShown());
    Press(Find("Close"));
    EXPECT_FALSE(CardShown());
}

TEST_F(HowToPlayTest, ComesInTheFirstThreeGamesOnlyAndTheSettingsBringItBack) {
    for (int game = 1; game <= 4; ++game) {
        SCOPED_TRACE(game);
        if (game == 1)
            StartGame();
        else
            gm->Retry(), Frames(2);
        EXPECT_EQ(CardShown(), game <= 3);
        EXPECT_EQ(engine::Preferences::GetInt(HowToPlayCard::kPreferenceKey), std::min(game, 3));
        Card()->Close();
    }
    // Asked for again while a game is under way: now, and in the next two games.
    HowToPlayCard::ShowAgain();
    Frames(1);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(engine::Preferences::GetInt(HowToPlayCard::kPreferenceKey), 1);
    gm->Retry();
    Frames(2);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(engine::Preferences::GetInt(HowToPlayCard::kPreferenceKey), 2);
}

TEST_F(HowToPlayTest, TheSettingsRowNamesItInEveryLanguage) {
    for (const char* code : {"zh-Hans", "zh-Hant", "en", "ja", "ko"}) {
        SCOPED_TRACE(code);
        SelectLocale(code);
        Frames(2);
        for (const char* entry :
             {"settings.howToPlay", "settings.showHowToPlay", "title.startHint", "title.startHintHard"}) {
            const std::string text = localization::Localization::GetLocalizedString("MainLocaleTable", entry);
            EXPECT_FALSE(text.empty()) << entry;
            EXPECT_NE(text, entry);
        }
    }
}

class TitleTest : public screenstest::ScreensWorld {
protected:
    GameObject* Hint(bool hard) const {
        return FindIn(gm->mainScreenCanvas.get(), hard ? "StartHint_hard" : "StartHint_normal");
    }
    static bool Shown(GameObject* pinned) {
        for (auto& child : pinned->children())
            if (child->activeInHierarchy()) return true;
        return false;
    }
};

TEST_F(TitleTest, TheStartHintOfTheModeStandsByItsStartPieceUntilTheIntroBegins) {
    SelectLocale("ja");
    Frames(3);
    ASSERT_TRUE(Shown(Hint(false)));
    EXPECT_FALSE(Shown(Hint(true)));
    EXPECT_EQ(Hint(false)->children()[0]->GetComponent<engine::Text>()->text(),
              "ヒヨコをタップしてスタート！");
    // Below the start piece on the screen, and near it.
    engine::UISystem::Current()->RefreshCanvases();
    const engine::Vector3 piece =
        engine::Camera::main()->WorldToScreenPoint(gm->mainScreen->children()[2]->transform().position());
    const engine::Vector3 hint = Hint(false)->transform().position();
    EXPECT_LT(hint.y, piece.y);
    EXPECT_LT(piece.y - hint.y, float(engine::Screen::height()) * 0.12f);

    gm->ToggleHardMode(true);
    Frames(2);
    EXPECT_FALSE(Shown(Hint(false)));
    EXPECT_TRUE(Shown(Hint(true)));
    gm->ToggleHardMode(false);
    Frames(2);

    // The intro hides the title's canvas, and the hint with it.
    gm->mainScreenCanvas->SetActive(false);
    Frames(1);
    EXPECT_FALSE(Hint(false)->activeInHierarchy());
}

TEST_F(TitleTest, TheTitleWatermelonAndPumpkinStandWhollyInsideTheField) {
    // The field is 15.75 x 28 units at every screen shape; the title stands in its middle.
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard);
        GameObject* title = hard ? gm->mainScreen_hardMode.get() : gm->mainScreen.get();
        const engine::Vector3 centre = game::tuning::kTitleViewPosition;
        const auto* melon = title->children()[1]->children()[0]->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(melon, nullptr);
        const engine::Rect b = melon->bounds();
        EXPECT_GE(b.xMin(), centre.x - 15.75f / 2);
        EXPECT_LE(b.xMax(), centre.x + 15.75f / 2);
        EXPECT_GE(b.yMin(), centre.y - 14);
        EXPECT_LE(b.yMax(), centre.y + 14);
    }
}

}  // namespace

namespace {

// A wide window, where the camera sees far beside the field's art.
class SeamTest : public screenstest::ScreensWorld {
protected:
    void SetUp() override {
        engine::Screen::ReportSize(640, 360, false);
        ScreensWorld::SetUp();
    }
    // Pixels of the frame left at the camera's bare background colour.
    int BarePixels() {
        auto target = engine::SdlRenderBackend::Offscreen(640, 360);
        engine::Renderer::Current()->DrawInto(*target);
        const engine::Color bare = engine::Camera::main()->backgroundColor;
        int n = 0;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) {
                const engine::Color c = target->ReadPixel(x, y);
                n += c.R8() == bare.R8() && c.G8() == bare.G8() && c.B8() == bare.B8();
            }
        return n;
    }
};

TEST_F(SeamTest, TheWayBackToTheTitleShowsSceneryAllAlong) {
    // The night's sky is nowhere the camera's own background: any of it is a seam.
    gm->ToggleHardMode(true);
    StartGame();
    EXPECT_EQ(BarePixels(), 0);
    gm->GoToMainScreen();
    for (int i = 0; i < 12; ++i) {
        Frames(4);
        EXPECT_EQ(BarePixels(), 0) << "at frame " << 4 * (i + 1);
    }
}

}  // namespace
