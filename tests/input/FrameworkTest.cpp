// Start-up, display on request, the settings asset, the pool and the type table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/resources/Resources.h"
#include "input/controls/AxisInput.h"
#include "input/controls/DirectInput.h"
#include "input/registry/IDisplayable.h"
#include "input/registry/IInputInit.h"
#include "input/controls/InputButton.h"
#include "input/controls/InputOneAxis.h"
#include "input/controls/InputPositionPad.h"
#include "input/controls/InputScrollWheel.h"
#include "input/controls/InputTouchPad.h"
#include "input/controls/InputTwoAxis.h"
#include "input/registry/InvokeManager.h"
#include "input/registry/ObjectPool.h"
#include "input/registry/TactraSettings.h"
#include "input/registry/TactraUtils.h"
#include "tests/input/InputWorld.h"

namespace inputtest {
namespace {

using engine::GameObject;

// Records whether the clock existed when the scene's first component was created.
class ClockProbe : public engine::BehaviourT<ClockProbe> {
public:
    // Being static, the flag outlives the world that set it, so a test has to reset it before
    // building its own.
    static inline bool sawClock = false;
    void Awake() override { sawClock = bool(game::InputTimer::Instance); }
};

TEST(StartupTest, OneTactraWithItsServicesBeforeTheScene) {
    ClockProbe::sawClock = false;
    // The callback fills the first scene. The probe's Awake runs while the world is being built,
    // so the flag is already settled on the next line.
    InputWorld world([] { GameObject::Create("Probe")->AddComponent<ClockProbe>(); });
    EXPECT_TRUE(ClockProbe::sawClock);
    int found = 0;
    GameObject* tactra = nullptr;
    for (auto& root : world.rt->scenes().persistentScene().roots())
        if (root->name() == "Tactra") {
            ++found;
            tactra = root.get();
        }
    // An assertion and not an expectation, because the lines below dereference the pointer found
    // in the loop.
    ASSERT_EQ(found, 1);
    EXPECT_EQ(tactra->GetComponents<game::InputTimer>().size(), 1u);
    EXPECT_EQ(tactra->GetComponents<game::InvokeManager>().size(), 1u);
    EXPECT_EQ(game::InputTimer::Instance.get(), tactra->GetComponent<game::InputTimer>());
}

TEST(StartupTest, AnewRunStartsWithAnEmptyRegistry) {
    {
        // The inner block ends the first run before the second begins, so what is checked
        // afterwards is whether entries survive from one run to the next.
        InputWorld first;
        InputWorld::MakePoster("Old")->PostValue(InputState::Input, true);
        first.Frame();
        // Makes sure there is an entry to be forgotten; without it the checks below could pass for
        // nothing.
        ASSERT_TRUE(InputCtrl::IsPressed("Old"));
    }
    InputWorld second;
    EXPECT_FALSE(InputCtrl::IsPressed("Old"));
    // Checked after the lookup above, so asking for an unknown key must not add an entry either.
    EXPECT_TRUE(InputCtrl::memo.empty());
}

TEST(StartupTest, TheClockStampsTheFrameJustEnding) {
    InputWorld world;
    world.Frame(3);
    EXPECT_EQ(game::InputTimer::Instance->FrameCount, int(world.rt->frameCount()));
    int raised = -1;
    // Subscribing returns the token needed to unsubscribe. The handler refers to a local variable
    // while the event is static, so it has to be taken off before the test returns.
    auto token = game::InputTimer::OnUpdateWithFrame += [&](int f) { raised = f; };
    world.Frame();
    game::InputTimer::OnUpdateWithFrame.Unsubscribe(token);
    EXPECT_EQ(raised, int(world.rt->frameCount()) - 1);  // raised during the frame, before its tick
}

// ---------------------------------------------------------------- display on request

struct DisplayTest : InputFixture {
    // Sets fresh default settings, so these tests do not depend on the shipped asset. The
    // destructor clears them again, and the next caller of Instance() loads its own.
    DisplayTest() { game::TactraSettings::SetInstance(std::make_shared<game::TactraSettings>()); }
    ~DisplayTest() override { game::TactraSettings::SetInstance(nullptr); }

    // These buttons need no canvas or picture, as the tests post through them directly instead of
    // touching them.
    game::InputButton* Button(const std::string& key, bool autoHide) {
        auto* b = GameObject::Create(key)->AddComponent<game::InputButton>();
        b->key = key;
        b->autoHide = autoHide;
        return b;
    }
    // Controls made after the scene loaded join at the next collection.
    void Collect() {
        game::InputTimer::Instance->gameObject()->GetComponent<game::InvokeManager>()->Collect();
    }
};

TEST_F(DisplayTest, OnlyControlsWhoseKeyIsReadStayShown) {
    auto* read = Button("Read", true);
    auto* unread = Button("Unread", true);
    auto* fixed = Button("Fixed", false);
    Collect();
    // Every button posts, so all three keys are known and the difference comes from the lookup
    // alone.
    for (auto* b : {read, unread, fixed}) b->PostValue(InputState::Input, true);
    Frame();
    // The result does not matter; the call itself marks the key as wanted. The next frame's
    // display update then keeps its button and hides the unread one.
    InputCtrl::IsPressed("Read");  // a consumer looks the key up
    Frame();
    EXPECT_TRUE(read->gameObject()->activeSelf());
    EXPECT_FALSE(unread->gameObject()->activeSelf());
    // With autoHide off, a button stays although nobody reads its key.
    EXPECT_TRUE(fixed->gameObject()->activeSelf());
    // Without lookups the read one hides too, one display update later.
    Frame();
    EXPECT_FALSE(read->gameObject()->activeSelf());
}

TEST_F(DisplayTest, NothingHidesWhenTheSettingIsOff) {
    auto settings = std::make_shared<game::TactraSettings>();
    settings->displayWhenRequest = false;
    game::TactraSettings::SetInstance(settings);
    // The button may hide by its own flag, so the setting is the one thing that keeps it shown.
    auto* b = Button("Unread", true);
    Collect();
    // More frames than a button whose key is not read needs to disappear in the test above.
    Frame(3);
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST(SettingsTest, TheShippedAssetLoadsAndAMissingOneFallsBackWithAWarning) {
    engine::LogCapture log;
    // Instance() keeps what it has loaded. Clearing it forces a new load, here and again after
    // each change of the root.
    game::TactraSettings::SetInstance(nullptr);
    EXPECT_TRUE(game::TactraSettings::Instance()->displayWhenRequest);
    // The fallback has the same value as the asset, so the empty log is what shows that the asset
    // was really found.
    EXPECT_TRUE(log.Entries().empty());

    // The process id keeps test programs that run side by side out of each other's folder.
    auto empty = std::filesystem::temp_directory_path() / ("mb_input_empty_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    // Remembered so that it can be put back below; resources loaded by later tests would otherwise
    // be looked for in the empty folder.
    const auto root = engine::Resources::Root();
    engine::Resources::SetRoot(empty);
    game::TactraSettings::SetInstance(nullptr);
    EXPECT_TRUE(game::TactraSettings::Instance()->displayWhenRequest);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
    engine::Resources::SetRoot(root);
    game::TactraSettings::SetInstance(nullptr);
    std::filesystem::remove_all(empty);
}

// ---------------------------------------------------------------- pool

TEST(ObjectPoolTest, ConstructionChecksItsArguments) {
    // Caught by hand and not with EXPECT_THROW, because the parameter name inside the exception is
    // checked too.
    try {
        game::ObjectPool<int> pool(nullptr);
        FAIL();
    } catch (const engine::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "createFunc");
    }
    try {
        // The 10 is the starting capacity and the 0 the maximum of idle items, the argument at
        // fault.
        game::ObjectPool<int> pool([] { return 1; }, nullptr, nullptr, nullptr, true, 10, 0);
        FAIL();
    } catch (const engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Max Size must be greater than 0");
        EXPECT_EQ(e.ParamName(), "maxSize");
    }
}

TEST(ObjectPoolTest, ItemsAreReusedCountedAndDestroyedBeyondTheMaximum) {
    int next = 0, gets = 0;
    std::vector<int> destroyed;
    game::ObjectPool<int> pool([&] { return ++next; }, [&](int&) { ++gets; }, nullptr,
                               [&](int& v) { destroyed.push_back(v); }, true, 4, 2);
    // The items are created in order as 1, 2 and 3, which lets the lists below name them by
    // number.
    int a = pool.Get(), b = pool.Get(), c = pool.Get();
    EXPECT_EQ(pool.CountAll, 3);
    EXPECT_EQ(pool.CountActive(), 3);
    pool.Release(a);
    pool.Release(b);
    // Items 1 and 2 already fill the two idle places, so 3 goes to the destroy callback instead of
    // being kept.
    pool.Release(c);  // over the maximum of idle items
    EXPECT_EQ(destroyed, std::vector<int>{3});
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.Get(), b);  // last in, first out
    // Three fresh items and one reused: the callback runs for both kinds.
    EXPECT_EQ(gets, 4);
    pool.Clear();
    // Clear destroys what is idle, here item 1. Item 2 is handed out at this moment and is not
    // touched, yet the total below still returns to 0.
    EXPECT_EQ(destroyed, (std::vector<int>{3, 1}));
    EXPECT_EQ(pool.CountAll, 0);
}

TEST(ObjectPoolTest, ReleasingTwiceIsAnError) {
    // Shared pointers compare by address, so the check recognises the same object and not merely
    // an equal value.
    game::ObjectPool<std::shared_ptr<int>> pool([] { return std::make_shared<int>(0); });
    auto item = pool.Get();
    pool.Release(item);
    try {
        pool.Release(item);
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Trying to release an object that has already been released to the pool.");
    }
    // Without the check the second release goes through.
    game::ObjectPool<int> unchecked([] { return 7; }, nullptr, nullptr, nullptr, false);
    // This item never came from the pool. With the check off nothing is compared, and the same
    // value ends up idle twice.
    unchecked.Release(1);
    unchecked.Release(1);
    EXPECT_EQ(unchecked.CountInactive(), 2);
}

TEST(ObjectPoolTest, APooledObjectReturnsItsItem) {
    game::ObjectPool<std::shared_ptr<int>> pool([] { return std::make_shared<int>(0); });
    std::shared_ptr<int> v;
    {
        // Get fills v and returns a handle that gives the item back when the inner block ends.
        auto handle = pool.Get(v);
        EXPECT_EQ(pool.CountInactive(), 0);
    }
    EXPECT_EQ(pool.CountInactive(), 1);
    auto handle = pool.Get(v);
    handle.Dispose();
    EXPECT_EQ(pool.CountInactive(), 1);
    // Disposing by hand a second time releases the same item again, which the pool's duplicate
    // check refuses.
    EXPECT_THROW(handle.Dispose(), engine::InvalidOperationException);
}

// ---------------------------------------------------------------- type table

std::vector<std::string> Names(const std::vector<const engine::TypeInfo*>& types) {
    // Keeps the order of the input, so comparing the result also checks the order in which types
    // were listed.
    std::vector<std::string> out;
    for (auto* t : types) out.push_back(t->FullName());
    return out;
}

TEST(TactraUtilsTest, ConcreteTypesOfABaseInListingOrder) {
    InputWorld world;  // lists the framework's types
    EXPECT_EQ(Names(game::TactraUtils::GetSubClassOf<game::IInputInit>()),
              (std::vector<std::string>{"game.InputTimer", "game.InvokeManager"}));
    // The touch pad and the position pad are missing here although they are controls, so a search
    // by this base does not reach them.
    EXPECT_EQ(Names(game::TactraUtils::GetSubClassOf<game::IDisplayable>()),
              (std::vector<std::string>{"game.InputButton", "game.InputOneAxis", "game.InputTwoAxis",
                                        "game.InputScrollWheel"}));
    auto controls = Names(game::TactraUtils::GetSubClassOf<game::InputBase>());
    EXPECT_EQ(controls,
              (std::vector<std::string>{"game.InputButton", "game.InputOneAxis", "game.InputTwoAxis",
                                        "game.InputScrollWheel", "game.InputTouchPad",
                                        "game.InputPositionPad", "game.AxisInput", "game.DirectInput"}));
    GameObject* go = GameObject::Create("Made");
    // The cast checks that the component made from the type entry is really of that class, not
    // just that something was added.
    EXPECT_NE(dynamic_cast<game::AxisInput*>(
                  game::TactraUtils::AddComponent(*go, engine::TypeOf<game::AxisInput>())),
              nullptr);
    // The base itself cannot be created, so the answer is null and not an exception. It is
    // likewise absent from the list of its own subclasses above.
    EXPECT_EQ(game::TactraUtils::AddComponent(*go, engine::TypeOf<game::InputBase>()), nullptr);
}

}  // namespace
}  // namespace inputtest
