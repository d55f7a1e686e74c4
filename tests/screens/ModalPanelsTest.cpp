// Panels hold the input on the real main scene: the settings over the title, the pause
// screen with its settings, and the heart offer take the keyboard, the gamepad and the
// pointer while they are the topmost, and work without a pointer.
#include <string>

#include "ScreensWorld.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "input/desktop/DesktopInput.h"
#include "screens/IntroSkip.h"
#include "screens/SettingPanel.h"

namespace screenstest {
namespace {

using engine::GameObject;

class ModalPanelsTest : public ScreensWorld {
protected:
    void Key(const std::string& key, bool shift = false) {
        auto& keyboard = rt->System<game::DesktopInput>().keyboard();
        engine::KeyEvent e{key, true};
        e.shift = shift;
        keyboard.OnKeyEvent(e);
        e.down = false;
        keyboard.OnKeyEvent(e);
        Frames(3);
    }
    void Pad(const std::string& button) {
        auto& pad = rt->System<game::DesktopInput>().gamepad();
        pad.OnGamepadEvent({engine::GamepadEventType::ButtonDown, 0, button, 1});
        pad.OnGamepadEvent({engine::GamepadEventType::ButtonUp, 0, button, 0});
        Frames(3);
    }
    game::SettingPanel* TitleSettings() const {
        return GameObject::Find("SettingPanel")->GetComponent<game::SettingPanel>();
    }
    bool IntroStarted() const {
        GameObject* title = gm->isHardMode ? gm->mainScreen_hardMode.get() : gm->mainScreen.get();
        return title->GetComponent<engine::Animator>()->IsInState(game::kIntroState);
    }
    static std::string Topmost() {
        engine::ModalPanel* m = engine::ModalPanel::Topmost();
        return m ? m->gameObject()->name() : "";
    }
    static std::string Focus() {
        engine::ModalPanel* m = engine::ModalPanel::Topmost();
        engine::Selectable* f = m ? m->focused() : nullptr;
        return f ? f->gameObject()->name() : "";
    }
    void PlayUntilTheFirstPiece() {
        gm->mainScreenCanvas->SetActive(false);
        gm->GameSet_firstStart_ByMode();
        gm->Init();
        ASSERT_TRUE(RunUntil([&] { return gm->grabBlock.get() != nullptr; }, 300));
    }
    // A press and release of the mouse at a screen point, a few frames apart.
    void Click(engine::Vector2 at) {
        engine::PointerEvent e;
        e.position = at;
        e.kind = engine::PointerEvent::Kind::Down;
        engine::EventSystem::QueuePointer(e);
        Frames(2);
        e.kind = engine::PointerEvent::Kind::Up;
        engine::EventSystem::QueuePointer(e);
        Frames(2);
    }
    static engine::Vector2 Middle(GameObject* go) {
        auto c = engine::RectTransform::Of(go)->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
};

// Space started the game behind the settings; Esc paused the game behind them.
TEST_F(ModalPanelsTest, TheTitlesSettingsTakeTheKeysThatWouldStartOrPause) {
    TitleSettings()->Show();
    Frames(1);
    ASSERT_EQ(Topmost(), "Panel");
    for (const char* key : {"Space", "Return"}) {
        Key(key);
        EXPECT_FALSE(IntroStarted()) << key;
        EXPECT_TRUE(TitleSettings()->IsShown()) << key;
    }
    Pad("a");
    EXPECT_FALSE(IntroStarted());
    Key("Escape");
    EXPECT_FALSE(TitleSettings()->IsShown());
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
    EXPECT_EQ(Topmost(), "");
    Key("Space");  // no panel: the start piece's key again
    EXPECT_TRUE(IntroStarted());
}

TEST_F(ModalPanelsTest, EscClosesThePausesSettingsFirstThenResumesAndOnlyThenPauses) {
    PlayUntilTheFirstPiece();
    Key("Escape");
    ASSERT_TRUE(gm->pauseCanvas->activeSelf());
    EXPECT_EQ(Topmost(), "PauseCanvas");
    EXPECT_EQ(Focus(), "Resume");  // the first control in reading order
    // Down to Settings, which opens its panel above the pause screen.
    for (int i = 0; i < 3; ++i) Key("Down");
    EXPECT_EQ(Focus(), "Settings");
    Key("Return");
    EXPECT_EQ(Topmost(), "SubPanel");
    // The pause card goes while its settings are open (it would peek out beside them).
    engine::GameObject* card = engine::ChildObjectAt(gm->pauseCanvas.get(), 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), "Panel");
    EXPECT_FALSE(card->activeSelf());
    Key("Escape");
    EXPECT_EQ(Topmost(), "PauseCanvas");
    EXPECT_TRUE(gm->pauseCanvas->activeSelf());
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(Focus(), "Settings");  // where it was
    Pad("b");
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Topmost(), "");
    Key("Escape");
    EXPECT_TRUE(gm->pauseCanvas->activeSelf());
}

TEST_F(ModalPanelsTest, NoKeyPlaysTheGameBehindAPanelNorAfterItClosesUntilPressedAgain) {
    PlayUntilTheFirstPiece();
    const float x = gm->grabBlock->transform().position().x;
    Key("Escape");
    ASSERT_TRUE(gm->pauseCanvas->activeSelf());
    auto& keyboard = rt->System<game::DesktopInput>().keyboard();
    keyboard.OnKeyEvent({"Left", true});
    keyboard.OnKeyEvent({"Q", true});
    Frames(3);
    Key("Space");  // presses Resume
    ASSERT_FALSE(gm->pauseCanvas->activeSelf());
    Frames(10);
    // Left and Q went down while the panel held the keys: they count once pressed anew.
    EXPECT_FLOAT_EQ(gm->grabBlock->transform().position().x, x);
    ASSERT_NE(gm->grabBlock.get(), nullptr);  // Space pressed Resume and dropped nothing
    keyboard.OnKeyEvent({"Left", false});
    keyboard.OnKeyEvent({"Q", false});
    keyboard.OnKeyEvent({"Left", true});
    Frames(5);
    EXPECT_LT(gm->grabBlock->transform().position().x, x);
}

TEST_F(ModalPanelsTest, ThePointerReachesOnlyTheTopmostPanel) {
    PlayUntilTheFirstPiece();
    gm->ActivePauseScreen();
    Frames(1);
    GameObject* retry = gm->pauseCanvas->transform().Find("Panel")->Find("Retry")->gameObject();
    GameObject* settingsButton = gm->pauseCanvas->transform().Find("Panel")->Find("Settings")->gameObject();
    const engine::Vector2 retryAt = Middle(retry);
    Click(Middle(settingsButton));
    ASSERT_EQ(Topmost(), "SubPanel");
    // Retry lies under the settings panel, whose picture catches no press: behind a
    // modal panel the press still goes nowhere.
    engine::GameObject* held = gm->grabBlock.get();
    Click(retryAt);
    EXPECT_EQ(Topmost(), "SubPanel");
    EXPECT_EQ(gm->grabBlock.get(), held);
    auto hits = engine::EventSystem::current()->RaycastAll(retryAt);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().gameObject->name(), "SubPanel");
}

TEST_F(ModalPanelsTest, ArrowsWorkTheSettingsControlsAndAnOpenListHoldsTheFocusUntilItCloses) {
    TitleSettings()->Show();
    Frames(1);
    EXPECT_EQ(Focus(), "MasterVolumeSlider");
    auto* slider = GameObject::Find("MasterVolumeSlider")->GetComponent<engine::Slider>();
    const float before = slider->value();
    Key("Left");
    EXPECT_NEAR(slider->value(), before - 0.1f, 1e-4f);
    EXPECT_EQ(Focus(), "MasterVolumeSlider");
    Key("Tab");
    Key("Tab");
    Key("Down");
    EXPECT_EQ(Focus(), "LanguageDropdown");
    Key("Tab", true);
    EXPECT_EQ(Focus(), "EffectVolumeSlider");
    Key("Down");
    Key("Return");
    EXPECT_EQ(Topmost(), "Blocker");  // the open list
    const std::string chosen = Focus();
    EXPECT_NE(chosen.find("Item"), std::string::npos) << chosen;
    Key("Escape");
    EXPECT_EQ(Topmost(), "Panel");
    EXPECT_EQ(Focus(), "LanguageDropdown");
    EXPECT_TRUE(TitleSettings()->IsShown());
}

TEST_F(ModalPanelsTest, TheFocusFrameShowsForKeysAndGoesWithAPointerPress) {
    TitleSettings()->Show();
    Frames(1);
    auto& ui = *engine::UISystem::Current();
    Key("Down");
    EXPECT_TRUE(ui.focusShown());
    Click({5, 5});
    EXPECT_FALSE(ui.focusShown());
    Pad("dpdown");
    EXPECT_TRUE(ui.focusShown());
}

}  // namespace
}  // namespace screenstest
