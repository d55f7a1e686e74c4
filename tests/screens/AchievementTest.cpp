// The achievement reporter over the local achievement service: one report per
// achievement, unlocks that survive a relaunch, the toast, and a damaged file.
#include <filesystem>
#include <fstream>

#include "ScreensWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "screens/SteamAchievement.h"
#include "services/LocalAchievementService.h"
#include "game/GameStartup.h"

namespace screenstest {
namespace {

namespace fs = std::filesystem;

// Counts the calls the reporter makes.
class CountingService : public services::AchievementService {
public:
    bool initialized = true;
    // The transparent std::less<> lets count() look up a string_view without building a
    // std::string first.
    std::set<std::string, std::less<>> unlocked;
    int gets = 0, sets = 0, stores = 0;
    bool IsInitialized() const override { return initialized; }
    bool GetAchievement(std::string_view name) const override {
        // The interface makes this method const, yet the call has to be counted. Casting const
        // away is allowed because the tests create the object non-const.
        ++const_cast<CountingService*>(this)->gets;
        return unlocked.count(name) != 0;
    }
    bool SetAchievement(std::string_view name) override {
        // Counts every call, also for a name already in the set, so a repeated report shows up
        // here.
        ++sets;
        unlocked.emplace(name);
        return true;
    }
    bool StoreStats() override {
        ++stores;
        return true;
    }
};

class AchievementTest : public ScreensWorld {
protected:
    // Looked up on each call and not kept, because the relaunch tests replace the runtime and with
    // it the reporter.
    game::SteamAchievement* reporter() const { return game::SteamAchievement::instance.get(); }
    fs::path File() const { return services::LocalAchievementService::DefaultFile(); }
};

TEST_F(AchievementTest, AnAchievementAlreadyUnlockedIsNotStoredAgain) {
    auto counting = std::make_shared<CountingService>();
    reporter()->service = counting;
    reporter()->Achieve("FIX_HEAD");
    reporter()->Achieve("FIX_HEAD");
    // Two reports but one set and one store: the second Achieve finds the name unlocked and goes
    // no further.
    EXPECT_EQ(counting->sets, 1);
    EXPECT_EQ(counting->stores, 1);
    EXPECT_TRUE(reporter()->IsAchieved("FIX_HEAD"));
}

TEST_F(AchievementTest, WithoutARunningStoreClientNothingIsReported) {
    auto counting = std::make_shared<CountingService>();
    counting->initialized = false;
    reporter()->service = counting;
    reporter()->Achieve("FIX_HEAD");
    // The counters only grow, so a sum of 0 means each is 0: the reporter does not even ask
    // whether the name is unlocked.
    EXPECT_EQ(counting->gets + counting->sets + counting->stores, 0);
    reporter()->service = nullptr;
    reporter()->Achieve("FIX_HEAD");  // no service at all: nothing happens
}

TEST_F(AchievementTest, TheLocalServiceStoresOncePerNewUnlock) {
    auto* local = dynamic_cast<services::LocalAchievementService*>(reporter()->service.get());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->file(), File());
    reporter()->Achieve("REGAIN_ALL_EMOTIONS");
    reporter()->Achieve("REGAIN_ALL_EMOTIONS");
    // The repeated name adds no store. The new name below brings the count to 2.
    EXPECT_EQ(local->storeCount(), 1);
    reporter()->Achieve("FIX_HEAD");
    EXPECT_EQ(local->storeCount(), 2);
    // Written whole: no temporary file is left beside it.
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

TEST_F(AchievementTest, UnlockedAchievementsSurviveARelaunch) {
    reporter()->Achieve("FIX_HEAD_HARDMODE");
    // A new run of the game on the same data directory.
    rt.reset();
    // The old runtime is already gone at this point. Assigning alone would build the new one while
    // the old was still alive.
    rt = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.headlessFrameDelta = kFrame});
    game::StartFirstScene(*rt);
    rt->RunFrames(1);
    ASSERT_NE(reporter(), nullptr);
    EXPECT_TRUE(reporter()->IsAchieved("FIX_HEAD_HARDMODE"));
    EXPECT_FALSE(reporter()->IsAchieved("FIX_HEAD"));
    auto* local = dynamic_cast<services::LocalAchievementService*>(reporter()->service.get());
    reporter()->Achieve("FIX_HEAD_HARDMODE");
    // The count belongs to the new service object and starts at 0. It stays there because the
    // unlock read from the file makes the report a repeat.
    EXPECT_EQ(local->storeCount(), 0);
}

TEST_F(AchievementTest, ANewUnlockShowsTheToastWithTheAchievementsNameForAMoment) {
    // Chosen first, since the toast's text is compared in English below.
    SelectLocale("en");
    engine::GameObject* toast = reporter()->toast.get();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->activeSelf());
    reporter()->Achieve("FIX_HEAD");
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(reporter()->toastName->text(), "The head is whole again");
    // It runs on unscaled time: a stopped game clock does not keep it up.
    engine::Time::SetTimeScale(0);
    // A little over three seconds, by which time the toast must have gone.
    Seconds(3.2f);
    EXPECT_FALSE(toast->activeSelf());
    // A repeated report must not bring the toast back.
    reporter()->Achieve("FIX_HEAD");
    EXPECT_FALSE(toast->activeSelf());
}

TEST_F(AchievementTest, ADamagedFileIsMovedAsideAndNothingIsUnlocked) {
    // An ofstream does not create missing folders, so the parent has to exist before the file is
    // written.
    fs::create_directories(File().parent_path());
    // The JSON breaks off inside the array, so it cannot be parsed.
    std::ofstream(File()) << "{\"unlocked\": [1, 2";
    // A service of its own, built after the damage is written, so that it meets the broken file.
    services::LocalAchievementService service(File());
    EXPECT_FALSE(service.GetAchievement("FIX_HEAD"));
    int copies = 0;
    for (auto& e : fs::directory_iterator(File().parent_path()))
        copies += e.path().filename().string().rfind("achievements.json.corrupt-", 0) == 0;
    EXPECT_EQ(copies, 1);
    // After the damaged file is moved aside the same service must still work and write a new one.
    EXPECT_TRUE(service.SetAchievement("FIX_HEAD"));
    EXPECT_TRUE(service.StoreStats());
    // A second object has only the file to go by, so this proves the unlock was written and not
    // just held in memory.
    services::LocalAchievementService again(File());
    EXPECT_TRUE(again.GetAchievement("FIX_HEAD"));
}

TEST_F(AchievementTest, TheStartOfAGameReportsAFixedHeadAgain) {
    auto counting = std::make_shared<CountingService>();
    // Set before the runtime is replaced, so the new start finds the value.
    engine::Preferences::SetInt("Gold", 724);
    rt.reset();
    rt = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.headlessFrameDelta = kFrame});
    game::StartFirstScene(*rt);
    rt->RunFrames(1);
    // The test never calls Achieve itself; the report has to come from the start of the game.
    EXPECT_TRUE(reporter()->IsAchieved("FIX_HEAD"));
}

}  // namespace
}  // namespace screenstest
