/*
 * Checks the notices panel in two layers: the line breaker alone, against a table of texts, and
 * then the panel in the real scene. The scene tests reach it by pressing named buttons under the
 * title's or the pause screen's settings, then read its state back through its page text, first
 * line and position label. Nothing here keeps a pointer to the panel; it is looked up by name at
 * each use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "screens/LicencesPanel.h"
#include "screens/SettingPanel.h"

namespace {

using engine::GameObject;
using game::LicencesPanel;

// One row of the table: breaking text at columns must give exactly lines. The space or newline at
// a break belongs to neither side, so "aaa bbb ccc" at 8 gives "aaa bbb" and "ccc".
struct BreakCase {
    const char* name;
    std::string text;
    // Counted in characters, not bytes: the five Chinese characters below take 15 bytes yet fill
    // only two lines of 3 columns.
    int columns;
    std::vector<std::string> lines;
};

TEST(LicencesPanelLines, BreakAtASpaceWithinTheColumnsAndKeepCharactersWhole) {
    const BreakCase cases[] = {
        {"short lines stay", "one\ntwo", 10, {"one", "two"}},
        {"a final newline starts no line", "one\n", 10, {"one"}},
        {"empty lines stay", "a\n\nb", 10, {"a", "", "b"}},
        {"at the last space inside", "aaa bbb ccc", 8, {"aaa bbb", "ccc"}},
        {"at a space just past the limit", "aaaa bbbb", 4, {"aaaa", "bbbb"}},
        {"no space: at the limit", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a leading space is no place to break", " abcdef", 3, {" ab", "cde", "f"}},
        {"carriage returns go, tabs are spaces", "a\tb\r\nc", 10, {"a b", "c"}},
        // Three characters of three bytes each, and two more: counted as characters.
        {"UTF-8 counted by character", "文泉驿微米", 3, {"文泉驿", "微米"}},
        {"an accent is not cut from its letter", "é é é", 3, {"é é", "é"}},
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(LicencesPanel::BreakLines(c.text, c.columns), c.lines) << c.name;
}

class LicencesTest : public screenstest::ScreensWorld {
protected:
    // Invokes the handler directly, without a pointer event, so nothing lying over the button can
    // block it. A button hidden by itself or by a parent does not count, so asserting the result
    // also proves that the step before made it reachable.
    static bool Click(GameObject* under, const std::string& name) {
        for (auto* button : under->GetComponentsInChildren<engine::Button>(true))
            if (button->gameObject()->name() == name && button->gameObject()->activeInHierarchy()) {
                button->onClick.Invoke();
                return true;
            }
        return false;
    }
    static LicencesPanel* Panel() {
        GameObject* go = GameObject::Find("LicencesPanel");
        return go ? go->GetComponent<LicencesPanel>() : nullptr;
    }
    // Needs the panel to exist, as the lookup is not checked for null here.
    static std::string Page() { return Panel()->pageText->text(); }
    static GameObject* TitleSettings() { return GameObject::Find("SettingPanel"); }
};

TEST_F(LicencesTest, TheTitleSettingsOpenTheNoticesAndBackClosesThem) {
    ASSERT_TRUE(Panel());
    EXPECT_FALSE(Panel()->IsShown());
    ASSERT_TRUE(Click(gm->mainScreenCanvas.get(), "Settings"));
    ASSERT_TRUE(Click(TitleSettings(), "Licences"));
    ASSERT_TRUE(Panel()->IsShown());
    // The shipped notices, from their first line; the game's own licence is named there.
    EXPECT_EQ(Page().rfind("Melon Bowl: third-party notices\n", 0), 0u) << Page();
    // Searched in the page's text alone, so the name has to appear before any scrolling.
    EXPECT_NE(Page().find("MIT"), std::string::npos);
    EXPECT_GT(Panel()->lineCount(), 1000);
    // The label counts lines from one while firstLine counts from zero: 40 lines a page out of
    // 1200 would read "1-40 / 1200".
    EXPECT_EQ(Panel()->positionText->text(),
              "1-" + std::to_string(Panel()->linesPerPage) + " / " + std::to_string(Panel()->lineCount()));

    ASSERT_TRUE(Click(Panel()->gameObject(), "Back"));
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());  // reachable by name, its content hidden
}

TEST_F(LicencesTest, ThePauseSettingsOpenItTooAndAReturnToTheTitleClosesIt) {
    StartGame();
    gm->ActivePauseScreen();
    ASSERT_TRUE(Click(gm->pauseCanvas->transform().GetChild(1)->gameObject(), "Settings"));
    // Child 2 of the pause canvas holds the settings, child 1 the card with the button that opens
    // them. The order matters, since Click refuses a button that is not active yet.
    ASSERT_TRUE(Click(gm->pauseCanvas->transform().GetChild(2)->gameObject(), "Licences"));
    EXPECT_TRUE(Panel()->IsShown());
    gm->GoToMainScreen();
    EXPECT_FALSE(Panel()->IsShown());
}

TEST_F(LicencesTest, PagesAndDragsScrollWithinTheText) {
    Panel()->Show();
    const int per = Panel()->linesPerPage;
    const std::string first = Page();
    Panel()->PreviousPage();  // already at the top
    EXPECT_EQ(Panel()->firstLine(), 0);
    ASSERT_TRUE(Click(Panel()->gameObject(), "NextPage"));
    EXPECT_EQ(Panel()->firstLine(), per);
    EXPECT_NE(Page(), first);
    ASSERT_TRUE(Click(Panel()->gameObject(), "PreviousPage"));
    EXPECT_EQ(Page(), first);

    // Dragging up by three lines' worth, in two moves, shows the text three lines on.
    engine::PointerEventData drag;
    // One and a half lines a move: two moves make 3, whereas dropping the fraction after each move
    // would stop at 2.
    drag.delta = {0, Panel()->dragPerLine * 1.5f};
    Panel()->OnDrag(drag);
    Panel()->OnDrag(drag);
    EXPECT_EQ(Panel()->firstLine(), 3);

    // The last page ends at the last line, however far it is scrolled.
    Panel()->ScrollBy(1 << 30);
    // The first line stops one page short of the end, so the last page stays full: 1200 lines at
    // 40 a page stop at 1160. A further NextPage must not move it.
    EXPECT_EQ(Panel()->firstLine(), Panel()->lineCount() - per);
    Panel()->NextPage();
    EXPECT_EQ(Panel()->firstLine(), Panel()->lineCount() - per);
    // Shown again, it starts at the top.
    Panel()->Hide();
    Panel()->Show();
    EXPECT_EQ(Panel()->firstLine(), 0);
}

}  // namespace
