// The developer tools: F12, and the panel's operations.
#include "ScreensWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "input/desktop/DesktopInput.h"
#include "screens/DevTools.h"

namespace screenstest {
namespace {

class DevToolsTest : public ScreensWorld {
protected:
    // Looks the object up by name on every call, so a test holds no pointer to the tools across
    // frames.
    game::DevTools* Tools() const {
        return engine::GameObject::Find("DevTools")->GetComponent<game::DevTools>();
    }
    // The panel is taken as the first child of the DevTools object. Putting another child ahead of
    // it would make these tests watch the wrong object.
    engine::GameObject* Panel() const { return Tools()->gameObject()->children()[0].get(); }
    // The key goes down and up in separate frames, so each call is one full press and the next
    // call starts with the key released.
    void PressF12() {
        auto& keyboard = rt->System<game::DesktopInput>().keyboard();
        keyboard.OnKeyEvent({"F12", true});
        Frames(1);
        keyboard.OnKeyEvent({"F12", false});
        Frames(1);
    }
};

TEST_F(DevToolsTest, F12ShowsAndHidesTheDeveloperPanel) {
    EXPECT_FALSE(Panel()->activeSelf());
    PressF12();
    EXPECT_TRUE(Panel()->activeSelf());
    PressF12();
    EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(DevToolsTest, SetNextBlockIndexMakesTheNextSpawnedPieceThatLevel) {
    StartGame();
    // The level arrives as text, as from an input field, and must come out as the number 3.
    Tools()->SetNextBlockIndex("3");
    EXPECT_EQ(gm->nextBlockIndex, 3);
    gm->BlockDrop();
    // The piece is not in hand as soon as BlockDrop returns, so the test steps the game until
    // grabBlock is set, within a limit of 200.
    ASSERT_TRUE(RunUntil([&] { return gm->grabBlock.get() != nullptr; }, 200));
    EXPECT_EQ(gameplaytest::LevelOf(gm->grabBlock.get()), 3);
}

TEST_F(DevToolsTest, TextThatIsNoLevelChangesNothing) {
    StartGame();
    const int next = gm->nextBlockIndex;
    // Each text fails in its own way: empty, no digits, digits with a tail, negative, one past the
    // top level 9, and too big for an int.
    for (const char* bad : {"", "x", "3x", "-1", "10", "99999999999"}) {
        Tools()->SetNextBlockIndex(bad);
        EXPECT_EQ(gm->nextBlockIndex, next) << bad;
    }
    int warnings = 0;
    for (const auto& text : log.Texts(engine::LogLevel::Warning))
        warnings += text.find("is not a level") != std::string::npos;
    // Six rejected texts give six warnings, one for each entry in the list above.
    EXPECT_EQ(warnings, 6);
}

TEST_F(DevToolsTest, QuickStartHidesTheTitleOverlayAndTestNamesALevel) {
    Tools()->QuickStart();
    EXPECT_FALSE(gm->mainScreenCanvas->activeSelf());
    SelectLocale("en");
    Tools()->test("4");
    auto* name = gm->CycleBlockNamePanel->children()[0]->GetComponent<engine::Text>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Unfairness");
}

TEST_F(DevToolsTest, TheNamePanelButtonsShowThePanelNamingTheirLevel) {
    SelectLocale("en");
    StartGame();  // before the first piece lands the panel is hidden
    ASSERT_FALSE(gm->CycleBlockNamePanel->activeInHierarchy());
    PressF12();
    engine::GameObject* button = nullptr;
    // Searches the whole panel below its root, so the button may sit at any depth, but its object
    // must keep the name Name4.
    for (auto* b : Panel()->GetComponentsInChildren<engine::Button>())
        if (b->gameObject()->name() == "Name4") button = b->gameObject();
    ASSERT_NE(button, nullptr);
    // Fires the click handlers directly. No pointer is involved, so the button's place on the
    // screen does not matter.
    button->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(gm->CycleBlockNamePanel->activeInHierarchy());
    EXPECT_EQ(gm->CycleBlockNamePanel->children()[0]->GetComponent<engine::Text>()->text(), "Unfairness");
    // Away from play there is nothing to see, and the panel says why.
    gm->GoToMainScreen();
    Frames(1);
    Tools()->test("2");
    int warnings = 0;
    for (const auto& text : log.Texts(engine::LogLevel::Warning))
        warnings += text.find("start a game to see it") != std::string::npos;
    // Exactly one: the Name4 click during play must not have logged this warning, only the call
    // made from the title.
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace screenstest
