/*
 * Drives buttons, toggles, sliders, dropdowns and text as a player and a script would, and checks
 * the state and change events that come out. GuiControls puts a canvas and an event system into
 * the 800x600 test world; a control is an Image with the control component beside it. Pointer
 * tests queue presses in screen pixels and run a Frame to have them delivered, so their
 * expectations come after it. Setters are checked straight after the call.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "GuiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// Controls on an 800x600 overlay canvas (origin at the screen centre) with an event system.
struct GuiControls : GuiFixture {
    // The base class is built before these initializers run, so the runtime and its screen size
    // already exist here.
    Canvas* canvas = MakeCanvas("Canvas");
    EventSystem* es = MakeEventSystem();

    template <class T>
    T* MakeControl(const std::string& name, Vector2 size, Vector2 pos = {}) {
        auto* rt = MakeRect(canvas->gameObject(), name, size, pos);
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<T>();
    }
    void Click(Vector2 p) {
        // Press and release are both queued before the single Frame, so they arrive in the same
        // step; a test that must see the pressed state calls Down and Frame itself.
        Down(p);
        Up(p);
        Frame();
    }
};

// A button that keeps the base's handling and adds its own, as the game's held button does.
class HoldButton : public Button {
public:
    bool held = false;
    void OnPointerDown(PointerEventData& e) override {
        // The base call must stay: it sets the pressed state and the tint that the test checks
        // next to held.
        Button::OnPointerDown(e);
        held = true;
    }
    void OnPointerUp(PointerEventData& e) override {
        Button::OnPointerUp(e);
        held = false;
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<HoldButton>(*this); }
};

}  // namespace

TEST_F(GuiControls, ButtonClicksOnlyWhileInteractable) {
    auto* b = MakeControl<Button>("Button", {100, 40});
    int clicks = 0;
    EventToken token = b->onClick.Subscribe([&] { ++clicks; });
    Click({400, 300});
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(false);
    Click({400, 300});
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(true);
    // Down() and Up() leave the button at its Left default, so right-button events are queued
    // directly.
    Queue(PointerEvent::Kind::Down, {400, 300}, PointerEvent::kMouseId, PointerEvent::Button::Right);
    Queue(PointerEvent::Kind::Up, {400, 300}, PointerEvent::kMouseId, PointerEvent::Button::Right);
    Frame();
    EXPECT_EQ(clicks, 1);  // only the left button clicks
    b->onClick.Unsubscribe(token);
    Click({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiControls, ButtonPressTintsAndDerivedHandlersRun) {
    auto* b = MakeControl<HoldButton>("Hold", {100, 40});
    Down({400, 300});
    Frame();
    EXPECT_TRUE(b->held);
    EXPECT_TRUE(b->isPointerDown());
    EXPECT_EQ(b->gameObject()->GetComponent<Image>()->tintColor(), b->colors.pressedColor);
    Up({400, 300});
    Frame();
    EXPECT_FALSE(b->held);
    // A lifted finger also leaves the button, so it is back to normal.
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
    // No Frame follows: the setter itself has to apply the disabled tint.
    b->SetInteractable(false);
    EXPECT_EQ(b->gameObject()->GetComponent<Image>()->tintColor(), b->colors.disabledColor);
}

TEST_F(GuiControls, ToggleFlipsOnClickAndNotifiesChanges) {
    auto* t = MakeControl<Toggle>("Toggle", {40, 40});
    auto* check = MakeRect(t->gameObject(), "Checkmark", {30, 30})->gameObject()->AddComponent<Image>();
    // The checkmark lies over the toggle's own image; with raycasts off it does not take the click
    // meant for the toggle.
    check->raycastTarget = false;
    t->graphic = check;
    std::vector<bool> changes;
    t->onValueChanged.Subscribe([&](bool v) { changes.push_back(v); });

    Click({400, 300});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    t->SetIsOn(false);  // unchanged: no event
    // Changes value and checkmark but records nothing, so the SetIsOn(false) after it is a real
    // change and gives the second event.
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    t->SetIsOn(false);
    t->SetInteractable(false);
    Click({400, 300});
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
}

TEST_F(GuiControls, SliderValueClampsRoundsAndNotifies) {
    auto* s = MakeControl<Slider>("Slider", {200, 20});
    std::vector<float> changes;
    s->onValueChanged.Subscribe([&](float v) { changes.push_back(v); });
    s->SetMaxValue(10);
    s->SetValue(12);
    EXPECT_FLOAT_EQ(s->value(), 10);
    s->SetValue(10);  // unchanged
    s->SetWholeNumbers(true);
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.3f);
    s->SetValueWithoutNotify(7);
    // The 12 was stored and reported as 10; the repeated 10 and the silent 7 left no entry.
    EXPECT_EQ(changes, (std::vector<float>{10, 3}));
}

TEST_F(GuiControls, SliderFollowsPressAndDrag) {
    // Slider x 300..500; its fill and handle live in stretched areas of the same size.
    auto* s = MakeControl<Slider>("Slider", {200, 20});
    // The zero size is a size delta: once the anchors stretch from {0, 0} to {1, 1}, the area is
    // as big as the slider.
    auto* fillArea = MakeRect(s->gameObject(), "Fill Area", {0, 0});
    fillArea->SetAnchors({0, 0}, {1, 1});
    auto* fill = MakeRect(fillArea->gameObject(), "Fill", {0, 0});
    auto* handleArea = MakeRect(s->gameObject(), "Handle Area", {0, 0});
    handleArea->SetAnchors({0, 0}, {1, 1});
    auto* handle = MakeRect(handleArea->gameObject(), "Handle", {10, 20});
    s->fillRect = fill;
    s->handleRect = handle;
    float last = -1;
    s->onValueChanged.Subscribe([&](float v) { last = v; });

    // (350 - 300) / 200 = 0.25, and the fill's right anchor and the handle's anchor move to that
    // fraction.
    Down({350, 300});
    Frame();
    EXPECT_FLOAT_EQ(last, 0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.25f);
    Move({353, 300});  // a slider drags from the first pixel
    Frame();
    EXPECT_FLOAT_EQ(last, 0.265f);
    Move({600, 300});  // beyond the end
    Up({600, 300});
    Frame();
    EXPECT_FLOAT_EQ(s->value(), 1.0f);

    // Mirrored, the fill grows from the right edge: at 0.25 it spans 0.75 to 1, and the handle
    // stands at 1 - 0.25.
    s->SetDirection(Slider::Direction::RightToLeft);
    s->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.75f);
}

TEST_F(GuiControls, DropdownOptionsValueAndCaption) {
    auto* d = MakeControl<Dropdown>("Dropdown", {160, 30});
    auto* caption = MakeRect(d->gameObject(), "Label", {160, 30})->gameObject()->AddComponent<Text>();
    d->captionText = caption;
    std::vector<int> changes;
    d->onValueChanged.Subscribe([&](int v) { changes.push_back(v); });

    d->SetValue(1);  // no options yet: ignored
    EXPECT_EQ(d->value(), 0);
    d->AddOptions(std::vector<std::string>{"1280 x 720 60hz", "1920 x 1080 60hz", "简体中文"});
    EXPECT_EQ(caption->text(), "1280 x 720 60hz");
    d->SetValue(2);
    EXPECT_EQ(caption->text(), "简体中文");
    // 9 becomes 2, which is already the value, so no event; -3 becomes 0 and does send one.
    d->SetValue(9);  // clamped to the last option
    d->SetValue(-3);
    EXPECT_EQ(d->value(), 0);
    d->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text(), "1920 x 1080 60hz");
    // Value 1 falls back to 0 without an event, so changes still ends with the 0 from -3.
    d->ClearOptions();
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(caption->text(), "");
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

TEST_F(GuiControls, DropdownListOpensChoosesAndCloses) {
    auto* d = MakeControl<Dropdown>("Dropdown", {160, 30});  // x 320..480, y 285..315
    d->AddOptions(std::vector<std::string>{"A", "B", "C"});
    int chosen = -1;
    d->onValueChanged.Subscribe([&](int v) { chosen = v; });

    Click({400, 300});
    ASSERT_TRUE(d->IsExpanded());
    // Rows of 30 hang below the control: row 1 is y 225..255.
    Click({400, 240});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(chosen, 1);

    Click({400, 300});
    ASSERT_TRUE(d->IsExpanded());
    Click({700, 500});  // beside the list
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 1);
    // Gives the closed list's objects a frame to leave the hierarchy; the one child left is the
    // dropdown.
    Frame();
    EXPECT_EQ(canvas->gameObject()->children().size(), 1u);  // the list and its blocker are gone
}

TEST_F(GuiControls, ADropdownNearTheBottomOpensUpwardAtTheScaleItIsShownAt) {
    // Shown at half size near the bottom of the 800x600 screen: x 360..440, y 30..50.
    auto* d = MakeControl<Dropdown>("Dropdown", {160, 40}, {0, -260});
    d->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // The item height is in the control's own units, so it is halved on screen too. Three rows
    // then need 90 pixels, but just 30 remain below the control, hence the list goes up.
    d->itemHeight = 60;
    d->AddOptions(std::vector<std::string>{"A", "B", "C"});
    int chosen = -1;
    d->onValueChanged.Subscribe([&](int v) { chosen = v; });

    Click({400, 40});
    ASSERT_TRUE(d->IsExpanded());
    // Rows of 30 (half of 60) stand on the control's top edge: row 2 is y 50..80.
    Click({400, 65});
    EXPECT_FALSE(d->IsExpanded());
    // Rows keep their top-to-bottom order when opening upward: row 0 is y 110..140, row 1 is
    // 80..110, row 2 is nearest the control.
    EXPECT_EQ(chosen, 2);
}

TEST_F(GuiControls, ATextShrinksToFitItsRectangleDownToItsFloor) {
    auto* rect = MakeRect(canvas->gameObject(), "Label", {200, 60});
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("A sentence far too long for this small place");
    const Rect place = rect->rect();
    auto inside = [&](const Rect& ink) {
        return ink.xMin() >= place.xMin() - 0.5f && ink.xMax() <= place.xMax() + 0.5f &&
               ink.yMin() >= place.yMin() - 0.5f && ink.yMax() <= place.yMax() + 0.5f;
    };
    EXPECT_EQ(text->shownFontSize(), 40);
    EXPECT_FALSE(inside(text->inkRect()));  // wrapped at 40 it runs over the bottom

    // These are plain fields and no Frame follows, so shownFontSize() has to pick up the new
    // settings when asked.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    EXPECT_LT(text->shownFontSize(), 40);
    EXPECT_GE(text->shownFontSize(), 8);
    EXPECT_TRUE(inside(text->inkRect()));

    text->resizeTextMinSize = 30;  // the floor wins over the fit
    EXPECT_EQ(text->shownFontSize(), 30);
    text->SetText("Short");
    EXPECT_EQ(text->shownFontSize(), 40);
}

// The fitted size is found again when anything that changes the text's extent changes, not
// only its words, size or rectangle.
TEST_F(GuiControls, AFittedTextFitsAgainWhenItsSpacingStyleOrWrappingChanges) {
    auto* rect = MakeRect(canvas->gameObject(), "Label", {200, 60});
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("A sentence far too long for this small place");
    text->resizeTextForBestFit = true;
    // A floor of 1 keeps the minimum size from stopping the fit too early.
    text->resizeTextMinSize = 1;
    const Rect place = rect->rect();
    auto fits = [&] {
        const Rect ink = text->inkRect();
        return ink.width <= place.width + 0.5f && ink.height <= place.height + 0.5f;
    };
    // Fatal, because the checks below mean something only if the text fitted to begin with. The
    // changes add up: the bold text still has the wide spacing.
    ASSERT_TRUE(fits());
    text->lineSpacing = 2.5f;
    EXPECT_TRUE(fits()) << "line spacing";
    text->fontStyle = Text::FontStyle::Bold;
    EXPECT_TRUE(fits()) << "bold";
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_TRUE(fits()) << "one line";
}
