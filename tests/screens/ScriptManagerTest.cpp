/*
 * Drives the panel that announces a newly found block level, on the real main scene. The fixture
 * starts a game before each test; the tests then ask ScriptManager to show levels and read its
 * canvas, name and description. Showing a level stops both time and the game state, and further
 * levels wait in queuedNewBlock. Each close shows the next waiting level or, with none left,
 * resumes play.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreensWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/ScriptManager.h"

namespace {

using game::GameManager;
using game::ScriptManager;

class NewBlockPanelTest : public screenstest::ScreensWorld {
protected:
    void SetUp() override {
        ScreensWorld::SetUp();
        scripts = ScriptManager::instance.get();
        ASSERT_NE(scripts, nullptr);
        StartGame();
        ASSERT_EQ(gm->state, GameManager::State::Playing);
    }

    bool PanelOpen() const { return scripts->ScriptCanvas->activeSelf(); }
    std::string Name() const { return scripts->blockName->text(); }
    std::string Description() const { return scripts->blockDescription->text(); }
    // Time scale and game state are separate switches, so both must be off before play counts as
    // stopped.
    bool Stopped() const { return rt->timeScale() == 0 && gm->state == GameManager::State::Stop; }

    ScriptManager* scripts = nullptr;
};

TEST_F(NewBlockPanelTest, DescriptionFollowsTheSelectedLanguageWhileOpen) {
    SelectLocale("en");
    scripts->ShowNewBlockScript(3);
    EXPECT_EQ(Description(), "Found a new block of level 3!");
    SelectLocale("ja");
    EXPECT_EQ(Description(), "レベル3の新しいブロックを発見！");
    // The panel stays open across the switches, so its line has to be rebuilt with the level 3
    // kept.
    SelectLocale("ko");
    EXPECT_EQ(Description(), "3단계의 새로운 블록 발견했어요");
    EXPECT_EQ(Name(), "3");
}

TEST_F(NewBlockPanelTest, PanelStartsClosed) {
    EXPECT_FALSE(PanelOpen());
}

TEST_F(NewBlockPanelTest, QueuedLevelsAreShownInOrderAndTheLastCloseResumes) {
    // The description line as it stands in Korean.
    SelectLocale("ko");
    scripts->ShowNewBlockScript(4);
    scripts->ShowNewBlockScript(5);
    scripts->ShowNewBlockScript(6);
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Name(), "4");
    EXPECT_EQ(Description(), "4단계의 새로운 블록 발견했어요");
    EXPECT_TRUE(Stopped());
    // Level 4 is on screen and no longer waits, which leaves 5 and 6 in the order they were asked
    // for.
    EXPECT_EQ(scripts->queuedNewBlock, (std::vector<int>{5, 6}));

    scripts->CloseNewBlockPanel();
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Name(), "5");
    EXPECT_EQ(Description(), "5단계의 새로운 블록 발견했어요");
    EXPECT_TRUE(Stopped());

    scripts->CloseNewBlockPanel();
    EXPECT_EQ(Name(), "6");
    EXPECT_TRUE(Stopped());
    EXPECT_TRUE(scripts->queuedNewBlock.empty());

    scripts->CloseNewBlockPanel();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(rt->timeScale(), 1);
    EXPECT_EQ(gm->state, GameManager::State::Playing);
}

TEST_F(NewBlockPanelTest, CloseWithNoPanelOpenChangesNothing) {
    gm->ActivePauseScreen();
    // Here the pause screen holds the game; a close that resumed regardless would restart play
    // behind it.
    ASSERT_EQ(rt->timeScale(), 0);
    scripts->CloseNewBlockPanel();
    EXPECT_EQ(rt->timeScale(), 0);
    EXPECT_EQ(gm->state, GameManager::State::Stop);
    EXPECT_FALSE(PanelOpen());
}

TEST_F(NewBlockPanelTest, PanelsCloseButtonClosesIt) {
    scripts->ShowNewBlockScript(2);
    auto* close = scripts->ScriptCanvas->GetComponentInChildren<engine::Button>();
    ASSERT_NE(close, nullptr);
    close->Press();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(gm->state, GameManager::State::Playing);
    EXPECT_EQ(rt->timeScale(), 1);
}

TEST_F(NewBlockPanelTest, SecondManagerRemovesItself) {
    engine::GameObject* extra = engine::GameObject::Create("ExtraScriptManager");
    engine::Ref<engine::GameObject> ref = extra;
    extra->AddComponent<ScriptManager>();
    // The removal needs a frame to take effect; after it the Ref tests false.
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ScriptManager::instance.get(), scripts);
}

}  // namespace
