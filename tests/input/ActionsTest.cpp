// The action library on its own and bound to the registry, and the game's action map.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/inputactions/InputActionAsset.h"
#include "engine/inputactions/InputActionSystem.h"
#include "input/game/GameControls.h"
#include "tests/input/InputWorld.h"

namespace inputtest {
namespace {

using engine::InputAction;
using engine::InputActionAsset;
using engine::InputActionPhase;
using engine::InputActionType;

// Both maps hold a Jump, so a lookup by bare name has to settle on one of them. Map B has no id,
// and the bindings and control schemes are there to show that an asset carrying them still loads.
constexpr const char* kAsset = R"({"name": "Test", "maps": [
    {"name": "A", "id": "map-a", "actions": [
        {"name": "Jump", "type": "Button", "id": "id-jump"},
        {"name": "Aim", "type": "Value", "id": "id-aim", "expectedControlType": "Vector2"}],
     "bindings": [{"path": "ignored"}]},
    {"name": "B", "actions": [{"name": "Jump", "type": "Button", "id": "id-jump-b"}]}],
  "controlSchemes": []})";

TEST(ActionAssetTest, MapsAndActionsAreFoundByNameOrId) {
    auto asset = InputActionAsset::FromJson(kAsset);
    EXPECT_EQ(asset->name(), "Test");
    ASSERT_EQ(asset->actionMaps().size(), 2u);
    // A bare name gives the match in the first map, here A. The Jump of map B is reached with the
    // map name and a slash in front, as below.
    InputAction* jump = asset->FindAction("Jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->actionMap()->name(), "A");
    EXPECT_EQ(asset->FindAction("B/Jump")->id(), "id-jump-b");
    EXPECT_EQ(asset->FindAction("id-aim")->name(), "Aim");
    // An id is accepted with or without braces.
    EXPECT_EQ(asset->FindAction("{id-aim}")->name(), "Aim");
    EXPECT_EQ(asset->FindAction("id-aim")->type(), InputActionType::Value);
    EXPECT_EQ(asset->FindAction("Aim")->expectedControlType(), "Vector2");
    EXPECT_EQ(asset->FindActionMap("map-a")->name(), "A");
    // A failed lookup gives null by default; with true as the second argument it throws instead.
    EXPECT_EQ(asset->FindAction("Run"), nullptr);
    EXPECT_THROW(asset->FindAction("Run", true), engine::ArgumentException);
    EXPECT_THROW(asset->FindActionMap("C", true), engine::ArgumentException);
    EXPECT_TRUE(asset->Contains(jump));
    // Counts across both maps: Jump and Aim in A, and Jump in B.
    EXPECT_EQ(asset->actions().size(), 3u);
}

TEST(ActionAssetTest, BadTextIsRefused) {
    // The texts fail at different depths: broken JSON, a root that is no object, maps that are no
    // array, and an unknown action type. All must surface as the same FormatException, so a caller
    // has one type to catch.
    for (const char* text :
         {"{not json", "[1, 2]", R"({"maps": {}})", R"({"maps": [{"actions": [{"type": "Axis"}]}]})"})
        EXPECT_THROW(InputActionAsset::FromJson(text), engine::FormatException) << text;
}

TEST(ActionAssetTest, EnablingPutsActionsInWaiting) {
    auto asset = InputActionAsset::FromJson(kAsset);
    InputAction* jump = asset->FindAction("Jump");
    EXPECT_EQ(jump->phase(), InputActionPhase::Disabled);
    // Enabling works map by map: the actions of A start waiting while B stays off.
    asset->FindActionMap("A")->Enable();
    EXPECT_EQ(jump->phase(), InputActionPhase::Waiting);
    EXPECT_TRUE(asset->FindActionMap("A")->enabled());
    EXPECT_FALSE(asset->FindActionMap("B")->enabled());
    asset->Disable();
    EXPECT_FALSE(asset->enabled());
}

// ---------------------------------------------------------------- bound to the registry

struct BoundActionTest : InputFixture {
    // Must be declared before jump and aim, since members are initialised in order and both are
    // looked up in it. They are plain pointers into the asset and become invalid when it is
    // destroyed.
    std::unique_ptr<InputActionAsset> asset = InputActionAsset::FromJson(kAsset);
    InputAction* jump = asset->FindAction("Jump");
    InputAction* aim = asset->FindAction("Aim");
    // The posters feed the registry under the action names, and the name is what links a post to
    // its action.
    Poster* jumpKey = MakePoster("Jump");
    Poster* aimKey = MakePoster("Aim");
    std::vector<std::string> events;

    // Enables only map A and records each phase change as name and phase, such as "Jump:started".
    // The lambdas copy the action pointer because the loop variable is gone by the time they run.
    BoundActionTest() {
        asset->FindActionMap("A")->Enable();
        for (InputAction* a : {jump, aim}) {
            a->started +=
                [this, a](const InputAction::CallbackContext&) { events.push_back(a->name() + ":started"); };
            a->performed += [this, a](const InputAction::CallbackContext&) {
                events.push_back(a->name() + ":performed");
            };
            a->canceled +=
                [this, a](const InputAction::CallbackContext&) { events.push_back(a->name() + ":canceled"); };
        }
    }
    // Empties the list as it returns it, so each check sees only what happened since the one
    // before.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

TEST_F(BoundActionTest, AHeldButtonPerformsOnceAndAgainAfterItsRelease) {
    jumpKey->PostValue(InputState::Input, true);
    Frame();  // applied at this frame's end
    Frame();  // evaluated in the next frame
    EXPECT_EQ(Take(), (std::vector<std::string>{"Jump:started", "Jump:performed"}));
    for (int i = 0; i < 5; ++i) {
        jumpKey->PostValue(InputState::Input, true);  // even fresh posts of a held button
        Frame();
    }
    EXPECT_TRUE(Take().empty());
    // The release ends the press with a cancel and returns the action to Waiting, and only then
    // can a new press start it again.
    jumpKey->PostValue(InputState::Release, false);
    Frame(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"Jump:canceled"});
    EXPECT_EQ(jump->phase(), InputActionPhase::Waiting);
    jumpKey->PostValue(InputState::Input, true);
    Frame(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Jump:started", "Jump:performed"}));
}

TEST_F(BoundActionTest, AValuePerformsOnEveryFreshInput) {
    // The first vector posted is zero and still performs: the posted state counts, not the size of
    // the value. Started comes only once, as no release lies between the posts.
    for (int i = 0; i < 3; ++i) {
        aimKey->PostValue(InputState::Input, engine::Vector2(float(i), 0));
        Frame();
    }
    // Evaluation lags a post by one frame, so the third value needs this extra frame.
    Frame();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Aim:started", "Aim:performed", "Aim:performed", "Aim:performed"}));
}

TEST_F(BoundActionTest, ActionsAreEvaluatedInMapOrder) {
    // Aim is posted first, yet Jump must report first: the order comes from the map and not from
    // the posts.
    aimKey->PostValue(InputState::Input, engine::Vector2(1, 0));
    jumpKey->PostValue(InputState::Input, true);
    Frame(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Jump:started", "Jump:performed", "Aim:started", "Aim:performed"}));
}

TEST_F(BoundActionTest, ActionsReadTheRegistryUnderTheirName) {
    aimKey->PostValue(InputState::Input, engine::Vector2(2, 3));
    // One frame is enough here, because reading goes straight to the registry and does not wait
    // for the action to be evaluated.
    Frame();
    EXPECT_EQ(aim->ReadValue<engine::Vector2>(), engine::Vector2(2, 3));
    EXPECT_EQ(aim->ReadValue<float>(), 0.0f);  // with the registry's conversion failure logged
    EXPECT_TRUE(aim->IsPressed());
    EXPECT_TRUE(aim->WasPressedThisFrame());
    // With no fresh post the value falls back to zero after a frame, while the press itself still
    // stands.
    Frame();
    EXPECT_EQ(aim->ReadValue<engine::Vector2>(), engine::Vector2::zero());
    EXPECT_TRUE(aim->IsPressed());
}

TEST_F(BoundActionTest, PhaseChangesAreStampedWithTheInputClock) {
    // Starts at a time the clock cannot show, so a callback that never ran cannot pass the
    // comparison below.
    double seen = -1;
    jump->performed += [&](const InputAction::CallbackContext& c) {
        seen = c.time();
        EXPECT_TRUE(c.performed());
    };
    jumpKey->PostValue(InputState::Input, true);
    Frame();
    // Evaluated in the next frame, with the clock as the last tick left it.
    const int frame = game::InputTimer::Instance->FrameCount;
    const float time = game::InputTimer::Instance->CurrentTime;
    Frame();
    EXPECT_EQ(jump->lastPerformedFrame(), frame);
    EXPECT_FLOAT_EQ(float(seen), time);
    // Equal because a button starts and performs in the same evaluation.
    EXPECT_EQ(jump->startTime(), jump->time());
}

TEST_F(BoundActionTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    // Removes the recorder of the fixture, so that the throwing callback is first in line. The
    // counter added after it then shows that the rest of the list still runs.
    jump->performed.Clear();
    int after = 0;
    jump->performed +=
        [](const InputAction::CallbackContext&) { throw engine::InvalidOperationException("boom"); };
    jump->performed += [&](const InputAction::CallbackContext&) { ++after; };
    int triggered = 0;
    // The event of the map fires for each phase change of its actions, and the exception in
    // between must not cost it the second call.
    jump->actionMap()->actionTriggered += [&](const InputAction::CallbackContext&) { ++triggered; };
    jumpKey->PostValue(InputState::Input, true);
    Frame(2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(triggered, 2);  // started and performed
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "InvalidOperationException: boom"));
}

TEST_F(BoundActionTest, OnlyEnabledActionsWithCallbacksAreEvaluated) {
    // Holds a second Jump that listens to the same registry name. It is enabled but has no
    // callbacks, while the Jump of the fixture has callbacks but is disabled, so one press tests
    // both conditions.
    auto plain = InputActionAsset::FromJson(
        R"({"maps": [{"name": "M", "actions": [{"name": "Jump", "type": "Button"}]}]})");
    InputAction* silent = plain->FindAction("Jump");
    plain->Enable();
    asset->Disable();
    jumpKey->PostValue(InputState::Input, true);
    Frame(2);
    EXPECT_EQ(silent->phase(), InputActionPhase::Waiting);
    EXPECT_EQ(jump->phase(), InputActionPhase::Disabled);
    EXPECT_TRUE(Take().empty());
}

TEST_F(BoundActionTest, AnAssetDisposedByItsOwnCallbackIsSafe) {
    // Destroys the action while its own event is being raised. The recorder was added earlier and
    // so has already noted the performed phase. From here on jump and aim point to nothing and
    // must not be used.
    jump->performed += [this](const InputAction::CallbackContext&) { asset.reset(); };
    jumpKey->PostValue(InputState::Input, true);
    Frame(2);
    EXPECT_EQ(asset, nullptr);
    // Two more frames show that the evaluation no longer reaches for the destroyed actions.
    Frame(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Jump:started", "Jump:performed"}));
}

// ---------------------------------------------------------------- the game's map

TEST(GameControlsTest, TheMapHoldsTheElevenActionsAsWritten) {
    struct Row {
        const char* name;
        const char* type;
        const char* id;
        const char* expected;
    };
    // Order counts as well as content, because the rows are compared by position. The ids of Drop
    // and Drag are nearly alike and differ only in their last two groups.
    const Row rows[] = {
        {"BlockMoveLR", "Value", "357997c2-08f8-453a-9eb9-8f6fb128f23e", "Axis"},
        {"Drop", "Button", "6724fb1d-dc64-4c44-91d1-16413bd2c34b", ""},
        {"Drag", "Value", "6724fb1d-dc64-4c44-aabb-16413bd2c34a", ""},
        {"BlockL", "Button", "bd6722b1-7e0c-4429-8e9c-aabd4b17d0a4", ""},
        {"BlockR", "Button", "82cfc395-2850-4ab3-a60e-34b06ae16d6b", ""},
        {"BowlL", "Button", "c6de3978-f478-4918-97e0-6ae13a13730d", ""},
        {"BowlR", "Button", "e0dcb064-b9a9-4998-83cc-1115f7fac7b4", ""},
        {"Flip", "Button", "bb55b161-b4e0-4512-aa26-499f3bfef0aa", ""},
        {"BowlRotLR", "Button", "da068361-ce25-4af1-aced-23e448428b5c", ""},
        {"ToggleEsc", "Button", "29818436-7f82-44ad-88d3-1c7a67028c95", ""},
        {"CloseEsc", "Button", "1730bd00-d6b9-434b-a27d-ed7a49df5025", ""},
    };
    // Parses the raw text apart from the asset loader, so that entries the loader would pass over
    // are checked too.
    auto doc = nlohmann::json::parse(game::GameControls::Json());
    EXPECT_EQ(doc.at("name"), "GameControls");
    ASSERT_EQ(doc.at("maps").size(), 1u);
    const auto& map = doc["maps"][0];
    EXPECT_EQ(map.at("name"), "Player");
    EXPECT_EQ(map.at("id"), "448c54e0-51a5-45fe-adc6-1794e948efb2");
    // The three keys are name, id and actions, so any added section changes the count.
    EXPECT_EQ(map.size(), 3u);  // no bindings
    EXPECT_EQ(doc.size(), 2u);  // no control schemes
    const auto& actions = map.at("actions");
    // Stops here on a different length, since the loop below uses one index for both lists.
    ASSERT_EQ(actions.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Just the four keys compared below; an extra setting on an action would fail here.
        EXPECT_EQ(actions[i].size(), 4u);
        EXPECT_EQ(actions[i].at("name"), rows[i].name);
        EXPECT_EQ(actions[i].at("type"), rows[i].type);
        EXPECT_EQ(actions[i].at("id"), rows[i].id);
        EXPECT_EQ(actions[i].at("expectedControlType"), rows[i].expected);
    }

    game::GameControls controls;
    auto player = controls.Player();
    std::vector<std::string> order;
    // Walking the controls gives the actions in the order of the map, which the first name
    // confirms.
    for (InputAction* a : controls) order.push_back(a->name());
    EXPECT_EQ(order.size(), 11u);
    EXPECT_EQ(order.front(), "BlockMoveLR");
    EXPECT_EQ(player.BowlRotLR()->type(), InputActionType::Button);
    EXPECT_EQ(controls.FindAction("da068361-ce25-4af1-aced-23e448428b5c"), player.BowlRotLR());
    // The player object was taken before Enable and still follows the change, so it is a view of
    // the map and not a copy of its state.
    EXPECT_FALSE(player.enabled());
    controls.Enable();
    EXPECT_TRUE(player.enabled());
    // Compares addresses: the conversion must lead to the very map that the controls hold.
    EXPECT_EQ(&static_cast<engine::InputActionMap&>(player), controls.m_Player);
}

TEST(GameControlsTest, AMissingActionOrMapFailsTheConstruction) {
    std::string json(game::GameControls::Json());
    std::string noFlip = json;
    // The quotes are part of the search, so only the whole name matches, and the count 6 includes
    // them. If the name were absent, find would give npos and replace would throw, so the test
    // could not pass unnoticed.
    noFlip.replace(noFlip.find("\"Flip\""), 6, "\"Flap\"");
    // The names are resolved during construction, so a missing one fails there and not at the
    // first use of the action.
    EXPECT_THROW(game::GameControls{noFlip}, engine::ArgumentException);
    std::string noPlayer = json;
    noPlayer.replace(noPlayer.find("\"Player\""), 8, "\"Player2\"");
    EXPECT_THROW(game::GameControls{noPlayer}, engine::ArgumentException);
}

// Writes which operations ran.
struct Receiver : game::GameControls::IPlayerActions {
    std::vector<std::string> calls;
    using Ctx = game::GameControls::CallbackContext;
    // Each override passes its own name instead of reading it from the context, so an action wired
    // to the wrong method would show in the list.
    void Note(const char* what, const Ctx& c) {
        calls.push_back(std::string(what) + ":" + engine::ToString(c.phase()));
    }
    void OnBlockMoveLR(const Ctx& c) override { Note("BlockMoveLR", c); }
    void OnDrop(const Ctx& c) override { Note("Drop", c); }
    void OnDrag(const Ctx& c) override { Note("Drag", c); }
    void OnBlockL(const Ctx& c) override { Note("BlockL", c); }
    void OnBlockR(const Ctx& c) override { Note("BlockR", c); }
    void OnBowlL(const Ctx& c) override { Note("BowlL", c); }
    void OnBowlR(const Ctx& c) override { Note("BowlR", c); }
    void OnFlip(const Ctx& c) override { Note("Flip", c); }
    void OnBowlRotLR(const Ctx& c) override { Note("BowlRotLR", c); }
    void OnToggleEsc(const Ctx& c) override { Note("ToggleEsc", c); }
    void OnCloseEsc(const Ctx& c) override { Note("CloseEsc", c); }
};

TEST_F(InputFixture, SetCallbacksReplacesTheReceiverOfEveryPhase) {
    game::GameControls controls;
    controls.Enable();
    // Declared after the controls and therefore destroyed before them. The controls keep plain
    // pointers to the receiver, which the call with nullptr at the end takes off in time.
    Receiver first, second;
    controls.Player().SetCallbacks(&first);
    // Has to remove the first receiver from all three phases. The press and release below go
    // through started, performed and canceled, so a handler left behind in any of them would fill
    // the first list.
    controls.Player().SetCallbacks(&second);
    EXPECT_EQ(controls.m_PlayerActionsCallbackInterface, &second);
    Poster* drop = MakePoster("Drop");
    drop->PostValue(InputState::Input, true);
    Frame(2);
    drop->PostValue(InputState::Release, false);
    Frame(2);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, (std::vector<std::string>{"Drop:Started", "Drop:Performed", "Drop:Canceled"}));
    controls.Player().SetCallbacks(nullptr);
    // Checks all the actions and not only Drop, since the others raised nothing in this test and a
    // leftover callback on them would go unseen.
    for (InputAction* a : controls) EXPECT_FALSE(a->HasCallbacks()) << a->name();
}

}  // namespace
}  // namespace inputtest
