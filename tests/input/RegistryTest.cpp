// The registry's frame rules, conversions, searches and the clock's tick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/controls/InputButton.h"
#include "input/controls/InputScrollWheel.h"
#include "input/registry/RootMark.h"
#include "tests/input/InputWorld.h"

namespace inputtest {
namespace {

using engine::Vector2;

// MakePoster runs in a member initializer, so InputFixture has to be usable once its constructor
// returns. Setup moved into a SetUp method would come too late for p. GoogleTest builds a new
// fixture for each test, so each one starts with its own Poster under "Key".
struct RegistryTest : InputFixture {
    Poster* p = MakePoster("Key");
    // What the registry logs: warnings and errors (the asset package's start-up lines are
    // plain entries of another layer).
    std::vector<std::string> RegistryLog() const {
        // The texts come out grouped by level, errors first, not in the order they were logged.
        // The tests here ask just whether the list is empty, so the grouping does not matter to
        // them.
        auto out = log.Texts(engine::LogLevel::Error);
        for (auto level : {engine::LogLevel::Warning, engine::LogLevel::Exception})
            for (auto& t : log.Texts(level)) out.push_back(t);
        return out;
    }
};

TEST_F(RegistryTest, APostIsReadInTheNextFrameOnlyAndStaysPressed) {
    p->PostValue(InputState::Input, true);
    EXPECT_FALSE(InputCtrl::GetButton("Key"));  // not applied before the frame ends
    Frame();
    EXPECT_TRUE(InputCtrl::GetButton("Key"));
    EXPECT_TRUE(InputCtrl::WasPressedThisFrame("Key"));
    EXPECT_TRUE(InputCtrl::IsPressed("Key"));
    Frame();
    EXPECT_FALSE(InputCtrl::GetButton("Key"));
    EXPECT_FALSE(InputCtrl::WasPressedThisFrame("Key"));
    EXPECT_TRUE(InputCtrl::IsPressed("Key"));
    // The record keeps the frame in which it was applied and is not renewed while the key stays
    // down. That age of one frame goes with GetButton turning false, while IsPressed stays true.
    EXPECT_EQ(Latest("Key")->frame, cur() - 1);
}

// Three posts compete for one frame: 1, 2 and a Release with 3. The first stands even against a
// later post from the same control.
TEST_F(RegistryTest, TheFirstPostOfATickWins) {
    Poster* other = MakePoster("Key");
    p->PostValue(InputState::Input, 1.0f);
    other->PostValue(InputState::Input, 2.0f);
    p->PostValue(InputState::Release, 3.0f);
    Frame();
    EXPECT_EQ(InputCtrl::GetValue<float>("Key"), 1.0f);
    // The losing posts must not enter the history either. If they did, the key would already have
    // a previous record after one frame.
    EXPECT_EQ(Previous("Key"), nullptr);
}

TEST_F(RegistryTest, TheKeyIsReadWhenTheTickAppliesThePost) {
    p->PostValue(InputState::Input, true);
    // Renaming between the post and the frame tells the two moments apart: a key copied at the
    // post would have landed under "Key".
    p->key = "Renamed";
    Frame();
    EXPECT_TRUE(InputCtrl::GetButton("Renamed"));
    EXPECT_FALSE(InputCtrl::IsPressed("Key"));
}

TEST_F(RegistryTest, ButtonDownNeedsAFreshPress) {
    // A control that posts only on change: the earlier record is older than one frame.
    p->PostValue(InputState::Release, false);
    // The release is applied in the first of these three frames and the press in the fourth, so
    // the two records lie three frames apart. That gap must not stop the press from counting as
    // new.
    Frame(3);
    p->PostValue(InputState::Input, true);
    Frame();
    EXPECT_TRUE(InputCtrl::GetButtonDown("Key"));
    // A control posting (Input, true) frame after frame is held, not pressed again.
    p->PostValue(InputState::Input, true);
    // Latest and previous record are now both Input and one frame apart, which reads as holding:
    // GetButton stays true and GetButtonDown turns false.
    Frame();
    EXPECT_TRUE(InputCtrl::GetButton("Key"));
    EXPECT_FALSE(InputCtrl::GetButtonDown("Key"));
    // After a release one frame earlier it is a new press.
    p->PostValue(InputState::Release, false);
    Frame();
    p->PostValue(InputState::Input, true);
    Frame();
    EXPECT_TRUE(InputCtrl::GetButtonDown("Key"));
}

TEST_F(RegistryTest, ButtonUpNeedsThePressExactlyOneFrameBefore) {
    p->PostValue(InputState::Input, true);
    Frame();
    p->PostValue(InputState::Release, false);
    Frame();
    EXPECT_TRUE(InputCtrl::GetButtonUp("Key"));
    EXPECT_TRUE(InputCtrl::WasReleasedThisFrame("Key"));

    p->PostValue(InputState::Input, true);
    // The press is applied in the first of the four frames and the release one frame after the
    // last, four frames later. GetButtonUp therefore fails, while WasReleasedThisFrame holds with
    // either gap.
    Frame(4);  // held without new posts
    p->PostValue(InputState::Release, false);
    Frame();
    EXPECT_FALSE(InputCtrl::GetButtonUp("Key"));
    EXPECT_TRUE(InputCtrl::WasReleasedThisFrame("Key"));
    EXPECT_FALSE(InputCtrl::IsPressed("Key"));
}

TEST_F(RegistryTest, UnknownKeysReadAsNothing) {
    EXPECT_FALSE(InputCtrl::GetButton("Nobody"));
    EXPECT_FALSE(InputCtrl::IsPressed("Nobody"));
    EXPECT_FALSE(InputCtrl::GetKeyDown(game::KeyCode::Space));
    // Reading an axis from a key without records gives zero and must not count as a failed
    // conversion, hence the empty log below.
    EXPECT_EQ(InputCtrl::GetAxis2D("Nobody"), Vector2::zero());
    EXPECT_TRUE(RegistryLog().empty());
}

TEST_F(RegistryTest, KeyCodesAreAskedUnderTheirNames) {
    // The key may be set before or after the post, as long as it is in place before Frame(),
    // because it is read when the post is applied.
    p->key = "Space";
    p->PostValue(InputState::Input, true);
    Frame();
    EXPECT_TRUE(InputCtrl::GetKeyDown(game::KeyCode::Space));
    EXPECT_TRUE(InputCtrl::GetKey(game::KeyCode::Space));
    EXPECT_FALSE(InputCtrl::GetKey(game::KeyCode::A));
}

// A target type for the JSON route. Its fields are called a and b while the JSON names are x and
// y, so the values can arrive through this from_json alone. The library finds the friend function
// by argument-dependent lookup, and at() throws if a name is absent.
struct Pair {
    float a = 0, b = 0;
    friend void from_json(const nlohmann::json& j, Pair& p) {
        p.a = j.at("x").get<float>();
        p.b = j.at("y").get<float>();
    }
};

TEST_F(RegistryTest, ValuesConvertOrLogWhyNot) {
    // One round of the table: a value to post, a typed read that yields whether the result was
    // right, and the expected error text. The read is a function because the requested type
    // differs per case and it may run only after the frame has applied the post.
    struct Case {
        InputValue posted;
        std::function<bool()> read;
        const char* logged;  // null: nothing logged
    };
    // The numbers are picked to tell rounding rules apart: 2.5 gives 2 and 3.5 gives 4, where
    // truncation would give 2 and 3, and rounding halves up 3 and 4. 1e20 lies far beyond the int
    // range, which ends near 2.1e9, so it must give 0 and an error instead of a cast.
    const Case cases[] = {
        {true, [] { return InputCtrl::GetValue<float>("Key") == 1.0f; }, nullptr},
        {false, [] { return InputCtrl::GetValue<float>("Key") == 0.0f; }, nullptr},
        {0, [] { return InputCtrl::GetValue<float>("Key") == 0.0f; }, nullptr},
        {2.5f, [] { return InputCtrl::GetValue<int>("Key") == 2; }, nullptr},  // half to even
        {3.5f, [] { return InputCtrl::GetValue<int>("Key") == 4; }, nullptr},
        {0.25f, [] { return InputCtrl::GetValue<bool>("Key"); }, nullptr},
        {Vector2(1, 2), [] { return InputCtrl::GetAxis2D("Key") == Vector2(1, 2); }, nullptr},
        {0.5f, [] { return InputCtrl::GetAxis2D("Key") == Vector2::zero(); },
         "Convert Failure : {inputKey = Key,type = engine.Vector2} "},
        {1e20f, [] { return InputCtrl::GetValue<int>("Key") == 0; },
         "Convert Failure : {inputKey = Key,type = int} "},
        {Vector2(1, 2), [] { return InputCtrl::GetValue<float>("Key") == 0.0f; },
         "Json Convert Failure : {inputKey = Key,type = float} "},
        // Anything else goes through its JSON text.
        {Vector2(3, 4),
         [] {
             // Vector2(3, 4) has no direct route to Pair; its x and y become a = 3 and b = 4.
             Pair pr = InputCtrl::GetValue<Pair>("Key");
             return pr.a == 3 && pr.b == 4;
         },
         nullptr},
        {InputValue::Box(std::string("text")),
         [] { return InputCtrl::GetValue<std::string>("Key") == "text"; }, nullptr},
    };
    for (const Case& c : cases) {
        // All rounds share one log and one key, so the log is emptied first. Otherwise an expected
        // error from one round would fail the next.
        log.Clear();
        p->PostValue(InputState::Input, c.posted);
        Frame();
        EXPECT_TRUE(c.read()) << c.posted.ToString();
        // A failing conversion must log exactly one error with this text. A successful one must
        // leave errors, warnings and exceptions all empty.
        if (c.logged)
            EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{c.logged})
                << c.posted.ToString();
        else
            EXPECT_TRUE(RegistryLog().empty()) << c.posted.ToString();
    }
}

TEST_F(RegistryTest, AValueOlderThanTheLastFrameReadsAsZero) {
    p->PostValue(InputState::Input, 0.5f);
    // The record is one frame old after the second frame, which is enough for the value to read as
    // 0. An analog control therefore has to post each frame to keep its value, while the pressed
    // state lasts without that.
    Frame(2);
    EXPECT_EQ(InputCtrl::GetValue<float>("Key"), 0.0f);
    EXPECT_TRUE(InputCtrl::IsPressed("Key"));
}

TEST_F(RegistryTest, RecordsPrintTheirFields) {
    p->PostValue(InputState::Input, true);
    Frame();
    p->PostValue(InputState::Release, false);
    Frame();
    // Taken after the second frame, so f is the frame of the release and f - 1 that of the press.
    const int f = cur();
    EXPECT_EQ(Latest("Key")->ToString(), "value: False, frame: " + std::to_string(f) + ", state: Release");
    // The entry for a key holds two records: the one before under preData and the newest under
    // data.
    EXPECT_EQ(InputCtrl::memo.at("Key").ToString(),
              "preData: value: True, frame: " + std::to_string(f - 1) +
                  ", state: Input, data: value: False, frame: " + std::to_string(f) + ", state: Release");
    EXPECT_EQ(p->ToString(), "Poster_Key (Poster), InputKey: Key");
}

TEST_F(RegistryTest, RecordsCycleThroughTheSharedPool) {
    p->PostValue(InputState::Input, true);
    Frame(2);
    // The baseline is taken when the key has had one post and so has no previous record yet. The
    // second post may need one more object, which is why the limit below is created + 1. Without
    // reuse, the 50 posts would push the count far past it.
    const int created = InputCtrl::Entry::Pool().CountAll;
    for (int i = 0; i < 50; ++i) {
        p->PostValue(InputState::Input, float(i));
        Frame();
    }
    EXPECT_LE(InputCtrl::Entry::Pool().CountAll, created + 1);
}

// Its key cannot be read: a faulty control.
class BrokenPoster : public engine::ComponentT<BrokenPoster, game::InputBase> {
public:
    // Throws while the control is alive and returns the key afterwards, so a key read during
    // teardown gets through and the fault stays confined to the post under test.
    const std::string& InputKey() const override {
        if (!IsAlive()) return key_;
        throw std::runtime_error("broken");
    }
    void SetInputKey(std::string) override {}
    // Left empty so that this control adds no post of its own to the one made by the test.
    void Release() override {}

private:
    std::string key_ = "Broken";
};

TEST_F(RegistryTest, AFaultyPostLosesOnlyItself) {
    auto* broken = engine::GameObject::Create("Broken")->AddComponent<BrokenPoster>();
    Poster* after = MakePoster("After");
    // The broken post goes first on purpose: an exception that escaped the loop over the posts
    // would also cost "After" its value.
    broken->PostValue(InputState::Input, true);
    after->PostValue(InputState::Input, true);
    Frame();
    EXPECT_TRUE(InputCtrl::GetButton("After"));
    EXPECT_TRUE(RegistryLog().empty());
}

TEST_F(RegistryTest, ADestroyedControlStillReleasesItsKey) {
    p->PostValue(InputState::Input, true);
    Frame();
    // The test posts no release itself; it has to come from the teardown. Since keys are read when
    // a post is applied, the key must still be readable after the control is gone.
    engine::Destroy(p->gameObject());
    Frame(2);  // torn down at the end of one frame, its release applied at the next
    EXPECT_FALSE(InputCtrl::IsPressed("Key"));
    EXPECT_TRUE(InputCtrl::WasReleasedThisFrame("Key"));
}

TEST_F(RegistryTest, DuplicateKeysAreReportedOnEverySearch) {
    auto* button = engine::GameObject::Create("Btn")->AddComponent<game::InputButton>();
    button->key = "Key";
    game::InputBase* found = nullptr;
    ASSERT_TRUE(InputCtrl::TryFind("Key", found));
    EXPECT_EQ(found, p);  // the first registered
    // The text says that several inputs have the same Key. It is an error in the log alone: the
    // search still succeeds.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"多个输入有相同的 Key"});

    log.Clear();
    game::InputButton* typed = nullptr;
    // The typed search passes over the Poster, which was registered first, and returns the button.
    // The duplicate is still reported, although just one of the two controls has the requested
    // type.
    ASSERT_TRUE(InputCtrl::TryFind<game::InputButton>("Key", typed));
    EXPECT_EQ(typed, button);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);

    log.Clear();
    game::InputScrollWheel* none = nullptr;
    EXPECT_FALSE(InputCtrl::TryFind<game::InputScrollWheel>("Key", none));
    // found still points at p from the first search, so a null here shows that a failed search
    // clears its output.
    EXPECT_TRUE(InputCtrl::TryFind("Other", found) == false && found == nullptr);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);  // only the search for "Key"
}

TEST_F(RegistryTest, DestroyedControlsArePurgedBeforeASearch) {
    Poster* second = MakePoster("Key");
    engine::Destroy(p->gameObject());
    game::InputBase* found = nullptr;
    // No frame runs between Destroy and this search. The search itself has to drop the dead
    // control, or it would return p or report a duplicate key.
    ASSERT_TRUE(InputCtrl::TryFind("Key", found));
    EXPECT_EQ(found, second);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(RegistryTest, ControlsPostTheirReleaseWhenDisabled) {
    p->PostValue(InputState::Input, true);
    Frame();
    p->gameObject()->SetActive(false);
    // Release is called inside SetActive, before any frame has run. Its post then takes the usual
    // route and is applied in the next frame.
    EXPECT_EQ(p->releases, 1);
    Frame();
    EXPECT_TRUE(InputCtrl::WasReleasedThisFrame("Key"));
}

TEST_F(RegistryTest, RootIsTheNearestMarkedObject) {
    auto* root = engine::GameObject::Create("Stick");
    root->AddComponent<game::RootMark>();
    auto* mid = engine::GameObject::Create("Mid", root);
    Poster* inner = MakePoster("Up", mid);
    // Mid carries no mark and is passed over on the way up to Stick. Without a mark on any
    // ancestor, as with p, the control's own object serves as the root.
    EXPECT_EQ(inner->Root(), root);
    EXPECT_EQ(p->Root(), p->gameObject());
}

}  // namespace
}  // namespace inputtest
