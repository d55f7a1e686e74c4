// Modal panels: the topmost shown one takes the pointer and the focus; the focus moves by
// direction, presses, and goes back; an open dropdown list is a panel of its own.
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

// On an 800x600 screen: a game button at the bottom, a panel with three buttons, and a
// dialog inside the panel (hidden) with one button.
struct ModalPanels : GuiFixture {
    Canvas* canvas = MakeCanvas("Canvas");
    Probe* game = MakeTarget(canvas->gameObject(), "Game", {100, 50}, {0, -250});
    GameObject* panel = MakeRect(canvas->gameObject(), "Panel", {400, 400})->gameObject();
    Button* top = MakeButton(panel, "Top", {0, 100});
    Button* left = MakeButton(panel, "Left", {-100, -50});
    Button* right = MakeButton(panel, "Right", {100, -50});
    GameObject* dialog = MakeRect(panel, "Dialog", {200, 100}, {0, -150})->gameObject();
    Button* ok = MakeButton(dialog, "OK", {0, 0});
    ModalPanel* panelModal = panel->AddComponent<ModalPanel>();
    ModalPanel* dialogModal = dialog->AddComponent<ModalPanel>();
    std::vector<std::string> pressed;

    ModalPanels() {
        MakeEventSystem();
        panelModal->backControl = right;
        dialogModal->backControl = ok;
        dialog->SetActive(false);
        panel->SetActive(false);
        Frame();
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 pos) {
        auto* rt = MakeRect(parent, name, {80, 40}, pos);
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick += [this, name] { pressed.push_back(name); };
        return b;
    }
    static std::string Name(const Component* c) { return c ? c->gameObject()->name() : "none"; }
    void Click(Vector2 p) {
        Down(p);
        Up(p);
        Frame();
    }
};

TEST_F(ModalPanels, TheTopmostShownPanelTakesThePointerAndThePanelBelowWaits) {
    EXPECT_EQ(ModalPanel::Topmost(), nullptr);
    Click({400, 50});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Game:Down(0)", "Game:Up(0)", "Game:Click(0)"}));

    panel->SetActive(true);
    EXPECT_EQ(ModalPanel::Topmost(), panelModal);
    Click({400, 50});  // behind the panel
    EXPECT_TRUE(TakeEvents().empty());
    auto hits = EventSystem::current()->RaycastAll({400, 50});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.get(), panel);  // the panel stands in for what is behind it

    dialog->SetActive(true);
    EXPECT_EQ(ModalPanel::Topmost(), dialogModal);
    Click({400, 400});  // Top, outside the dialog
    EXPECT_TRUE(pressed.empty());
    Click({400, 150});  // OK
    EXPECT_EQ(pressed, (std::vector<std::string>{"OK"}));
    dialog->SetActive(false);
    EXPECT_EQ(ModalPanel::Topmost(), panelModal);
    Click({400, 400});
    EXPECT_EQ(pressed, (std::vector<std::string>{"OK", "Top"}));
}

// A panel shown later under one drawn above it (a game over behind a pause screen) waits.
TEST_F(ModalPanels, ThePanelDrawnOnTopIsTheTopmostWhicheverWasShownLast) {
    Canvas* above = MakeCanvas("Above", 10);
    auto* cover = above->gameObject()->AddComponent<ModalPanel>();
    panel->SetActive(true);
    EXPECT_EQ(ModalPanel::Topmost(), cover);
    above->gameObject()->SetActive(false);
    EXPECT_EQ(ModalPanel::Topmost(), panelModal);
    above->gameObject()->SetActive(true);
    EXPECT_EQ(ModalPanel::Topmost(), cover);
}

TEST_F(ModalPanels, TheFocusStartsInReadingOrderMovesByDirectionAndStaysAtTheEdge) {
    panel->SetActive(true);
    // The dialog's button is the dialog's, not the panel's.
    EXPECT_EQ(panelModal->Controls().size(), 3u);
    EXPECT_EQ(Name(panelModal->focused()), "Top");
    struct Step {
        Vector2 push;
        const char* to;
    };
    const Step steps[] = {{{0, 1}, "Top"},    {{0, -1}, "Left"}, {{-1, 0}, "Left"},
                          {{1, 0}, "Right"},  {{0, 1}, "Top"},   {{1, 0}, "Top"}};
    for (const Step& s : steps) {
        panelModal->Navigate(s.push);
        EXPECT_EQ(Name(panelModal->focused()), s.to) << s.push.x << "," << s.push.y;
    }
    panelModal->Submit();
    right->SetInteractable(false);  // a control that cannot be pressed takes no focus
    panelModal->Navigate({0, -1});
    EXPECT_EQ(Name(panelModal->focused()), "Left");
    panelModal->Submit();
    EXPECT_FALSE(panelModal->Back());  // its back control cannot be pressed now
    right->SetInteractable(true);
    EXPECT_TRUE(panelModal->Back());
    EXPECT_EQ(pressed, (std::vector<std::string>{"Top", "Left", "Right"}));
    // The focused control going unpressable keeps the focus: a second press lands nowhere.
    left->SetInteractable(false);
    EXPECT_EQ(Name(panelModal->focused()), "Left");
    panelModal->Submit();
    EXPECT_EQ(pressed.size(), 3u);
}

TEST_F(ModalPanels, AnOpenListHoldsTheFocusOnItsChoiceAndBackClosesIt) {
    panel->SetActive(true);
    auto* rt = MakeRect(panel, "Choice", {120, 40}, {0, 30});
    rt->gameObject()->AddComponent<Image>();
    auto* dropdown = rt->gameObject()->AddComponent<Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"a", "b", "c"});
    dropdown->SetValueWithoutNotify(1);
    panelModal->Focus(dropdown);
    panelModal->Submit();
    ASSERT_TRUE(dropdown->IsExpanded());
    ModalPanel* list = ModalPanel::Topmost();
    ASSERT_NE(list, panelModal);
    EXPECT_EQ(Name(list->focused()), "Item 1: b");
    EXPECT_EQ(list->Controls().size(), 3u);  // the sheet beside the list is no control
    list->Navigate({0, -1});
    list->Submit();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(ModalPanel::Topmost(), panelModal);

    panelModal->Submit();
    ModalPanel::Topmost()->Back();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
}

}  // namespace
}  // namespace uitest
