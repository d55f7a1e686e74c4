// A launch of the game: the loading screen while the main scene loads behind it, then the
// title waiting for the player; a quick start goes straight to the first game.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "gameplay/GameManager.h"
#include "localization/Localization.h"
#include "screens/ToScene.h"

namespace screenstest {
namespace {

class LaunchTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side out of each other's settings.
    // Clearing the directory first drops what an earlier process with the same id may have left.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("mb_launch_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        engine::Preferences::SetDataDirectory(dir_);
    }
    void TearDown() override {
        // Preferences are pointed away from the directory before it is deleted.
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(dir_);
    }
    // A missing object, component or loading screen all count as not shown, so this can be asked
    // at any stage of a launch.
    static bool LoadingShown() {
        engine::GameObject* go = engine::GameObject::Find("ToScene");
        auto* loader = go ? go->GetComponent<game::ToScene>() : nullptr;
        return loader && loader->loading && loader->loading->activeSelf();
    }

    engine::LogCapture log;
    std::filesystem::path dir_;
};

TEST_F(LaunchTest, TheLoadingScreenShowsFromTheFirstFrameUntilTheTitleWaits) {
    game::GameAppOptions options;
    options.launchSplash = true;
    game::GameApp app(options);
    app.Start();
    app.runtime().RunFrames(1);
    EXPECT_TRUE(LoadingShown());
    // The game manager does not exist yet in the first frame, so the loading screen cannot depend
    // on it.
    EXPECT_EQ(game::GameManager::instance.get(), nullptr);
    // Together with the next step this brackets the end of loading: still shown after about 2.4
    // seconds, gone by about 2.7.
    app.runtime().RunSeconds(2.4f);
    EXPECT_TRUE(LoadingShown());
    app.runtime().RunSeconds(0.3f);
    EXPECT_FALSE(LoadingShown());
    game::GameManager* gm = game::GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->mainScreen->activeSelf());
    EXPECT_TRUE(gm->mainScreenCanvas->activeSelf());
    // The title waits: no game starts by itself.
    app.runtime().RunSeconds(3);
    EXPECT_EQ(gm->state, game::GameManager::State::Stop);
    // No piece in hand either, so nothing has been dropped behind the title.
    EXPECT_FALSE(gm->grabBlock);
}

TEST_F(LaunchTest, TheLoadingScreenSpeaksTheLaunchsLanguageFromItsFirstFrame) {
    struct Case {
        const char* forced;
        int stored;  // -1: nothing stored
        const char* label;
    };
    // A forced language alone, a stored choice alone, and both at once. In the last, forced "ko"
    // must win over stored 1.
    for (const Case& c : {Case{"en", -1, "Loading..."}, Case{"", 3, "読み込み中..."}, Case{"ko", 1, "불러오는 중..."}}) {
        SCOPED_TRACE(std::string(c.forced) + " " + std::to_string(c.stored));
        // Made anew for each case and before anything else in it, so it outlives the app, which is
        // destroyed first.
        engine::EngineServices services;
        // The stored numbers differ, so each case gets its own directory and cannot read a choice
        // saved by an earlier one.
        engine::Preferences::SetDataDirectory(dir_ / std::to_string(c.stored));
        // Written before the app exists, as a choice left by a previous launch would be.
        if (c.stored >= 0) engine::Preferences::SetInt("locale", c.stored);
        game::GameAppOptions options;
        options.launchSplash = true;
        options.locale = c.forced;
        game::GameApp app(options);
        app.Start();
        app.runtime().RunFrames(1);
        ASSERT_TRUE(LoadingShown());
        engine::GameObject* loading = engine::GameObject::Find("ToScene")->GetComponent<game::ToScene>()->loading.get();
        std::string label;
        // Joins all texts under the loading screen, so a second, unexpected text fails the
        // comparison as surely as a wrong label.
        for (const engine::Text* text : loading->GetComponentsInChildren<engine::Text>()) label += text->text();
        EXPECT_EQ(label, c.label);
    }
}

TEST_F(LaunchTest, AQuickStartPlaysTheFirstGameInTheFirstFrameWithoutTheLoadingScreen) {
    game::GameAppOptions options;
    // The splash is asked for as well, which shows that startFirstGame takes precedence over it.
    options.launchSplash = true;
    options.startFirstGame = true;
    game::GameApp app(options);
    app.Start();
    // A single frame must be enough: the manager exists, the game is playing and the title is
    // hidden.
    app.runtime().RunFrames(1);
    EXPECT_FALSE(LoadingShown());
    game::GameManager* gm = game::GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->state, game::GameManager::State::Playing);
    EXPECT_FALSE(gm->mainScreen->activeSelf());
}

// The page runs the driver's script, then the game, in one program: each run has its own
// engine services, and the second must load its asset package and languages as the first.
TEST_F(LaunchTest, ASecondLaunchInTheSameProgramLoadsItsLanguagesAsTheFirst) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        // Declared inside the loop, so the first run's services are gone before the second run
        // makes its own.
        engine::EngineServices services;
        // Both runs share one directory, so the second starts with whatever settings the first has
        // saved.
        engine::Preferences::SetDataDirectory(dir_);
        game::GameApp app;
        app.Start();
        app.runtime().RunFrames(3);
        EXPECT_TRUE(localization::Localization::IsReady());
        EXPECT_NE(localization::Localization::SelectedLocale(), nullptr);
    }
}

}  // namespace
}  // namespace screenstest
