// The scene switcher: the loading screen's minimum time, a second request replacing the
// first, and a switch without a loading screen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "screens/ToScene.h"

namespace screenstest {
namespace {

using engine::GameObject;

// Shared world for the scene switcher tests: three build scenes, a loader and its loading screen,
// both kept across scene loads. The log is declared before the runtime, so it is destroyed after
// it.
class ToSceneTest : public ::testing::Test {
protected:
    // Length of one headless frame in seconds; tests turn seconds into frames with it, so 4
    // seconds are 4 / 0.02 = 200 frames.
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        rt = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.headlessFrameDelta = kFrame});
        for (const char* name : {"A", "B", "C"})
            rt->scenes().AddBuildScene(std::string("Scenes/") + name + ".scene",
                                       [this, name](engine::Scene&) {
                                           // Counts how often each scene is really built, which
                                           // shows a load that ran even if another scene ended up
                                           // active.
                                           ++built[name];
                                           GameObject::Create(std::string("In") + name);
                                       });
        rt->Start("A");
        GameObject* root = GameObject::Create("ToScene");
        // Both objects are made while A is active, so without this they would go away with A when
        // the tests switch scenes.
        engine::DontDestroyOnLoad(root);
        loadingScreen = GameObject::Create("Loading");
        engine::DontDestroyOnLoad(loadingScreen);
        loader = root->AddComponent<game::ToScene>();
        loader->loading = loadingScreen;
        loadingScreen->SetActive(false);
    }

    std::string Active() const { return rt->scenes().GetActiveScene()->name(); }

    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> rt;
    std::map<std::string, int> built;
    GameObject* loadingScreen = nullptr;
    game::ToScene* loader = nullptr;
};

TEST_F(ToSceneTest, TheLoadingScreenStaysAtLeastTwoAndAHalfSecondsOfRealTime) {
    rt->SetTimeScale(0);  // the game clock does not hold it up
    loader->LoadScene("B");
    EXPECT_TRUE(loadingScreen->activeSelf());
    // The wait is capped at ten seconds of real time, so a switch that never comes fails the
    // assertion below.
    const double start = rt->realtimeSinceStartup();
    while (Active() != "B" && rt->realtimeSinceStartup() - start < 10) rt->RunFrames(1);
    ASSERT_EQ(Active(), "B");
    EXPECT_GE(rt->realtimeSinceStartup() - start, game::ToScene::kMinimumSeconds - 1e-6);
    // Hiding the screen and ending the load may come slightly after the scene turns active, hence
    // two more frames.
    rt->RunFrames(2);
    EXPECT_FALSE(loadingScreen->activeSelf());
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_NE(GameObject::Find("InB"), nullptr);
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
}

TEST_F(ToSceneTest, ASecondRequestStopsTheFirstAndOnlyTheSecondSceneLoads) {
    loader->LoadScene("B");
    rt->RunFrames(5);  // B is loading, its activation held back
    loader->LoadScene("C");
    // Four seconds outlast the minimum time, counted anew for the second request.
    rt->RunFrames(int(4 / kFrame));
    EXPECT_EQ(Active(), "C");
    EXPECT_EQ(built["B"], 0);
    EXPECT_EQ(built["C"], 1);
    EXPECT_FALSE(loadingScreen->activeSelf());
    // Nothing of B is left waiting to come in later.
    rt->RunFrames(int(4 / kFrame));
    EXPECT_EQ(Active(), "C");
    EXPECT_EQ(built["B"], 0);
}

TEST_F(ToSceneTest, RequestsInTheSameFrameLoadOnlyTheLast) {
    loader->LoadScene("B");
    loader->LoadScene("C");
    rt->RunFrames(int(4 / kFrame));
    EXPECT_EQ(Active(), "C");
    EXPECT_EQ(built["B"], 0);
}

TEST_F(ToSceneTest, WithoutALoadingScreenTheSceneLoadsAtOnce) {
    // No frame runs between the request and the checks, so the switch must finish inside
    // LoadScene.
    loader->loading = nullptr;
    loader->LoadScene("B");
    EXPECT_EQ(Active(), "B");
    EXPECT_EQ(built["B"], 1);
}

TEST_F(ToSceneTest, AnUnknownSceneKeepsTheCurrentOneAndHidesTheLoadingScreen) {
    loader->LoadScene("Nowhere");
    rt->RunFrames(3);
    EXPECT_EQ(Active(), "A");
    EXPECT_FALSE(loadingScreen->activeSelf());
    bool told = false;
    // One matching error is enough; the quotes make sure the scene is named as a whole.
    for (const auto& text : log.Texts(engine::LogLevel::Error))
        told |= text.find("'Nowhere'") != std::string::npos;
    EXPECT_TRUE(told);
}

}  // namespace
}  // namespace screenstest
