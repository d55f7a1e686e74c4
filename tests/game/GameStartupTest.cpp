#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/ZeltAssets.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/GameApp.h"
#include "game/GameStartup.h"
#include "gameplay/GameManager.h"
#include "input/registry/InputBase.h"
#include "localization/Localization.h"

namespace {

std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const engine::InvalidOperationException& e) {
        return e.Message();
    }
    return "<no error>";
}

// A control that posts when told to.
class Poster : public engine::ComponentT<Poster, game::InputBase> {
public:
    std::string key = "Key";
    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Release() override {}
    void Post() { PostValue(game::InputState::Input, true); }
};

TEST(GameStartupTest, ASubsystemUsedWithoutItsInstallSaysWhichCallIsMissing) {
    EXPECT_NE(MessageOf([] { assets::ZeltAssets::Instance(); }).find("assets::ZeltAssets::Install()"),
              std::string::npos);
    EXPECT_NE(MessageOf([] { localization::Localization::InitializationOperation(); })
                  .find("localization::Localization::Install()"),
              std::string::npos);

    // Posts are made inside the frame loop: the registry says it once instead of raising.
    engine::LogCapture log;
    engine::Runtime rt;
    auto* poster = engine::GameObject::Create("Poster")->AddComponent<Poster>();
    poster->Post();
    poster->Post();
    int reports = 0;
    for (const std::string& text : log.Texts(engine::LogLevel::Error))
        reports += text.find("game::InputStartup::Install()") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST(GameStartupTest, TheListedStartUpBringsUpEverySubsystemAroundTheFirstScene) {
    engine::LogCapture log;
    engine::Runtime rt;
    game::InstallSubsystems();
    EXPECT_TRUE(assets::ZeltAssets::IsInstalled());
    EXPECT_TRUE(localization::Localization::IsInstalled());
    game::StartFirstScene(rt);
    // Before the first scene: the input framework's persistent object and its clock.
    EXPECT_NE(engine::GameObject::Find("Tactra"), nullptr);
    EXPECT_NE(game::GameManager::instance.get(), nullptr);
    // After it: the asset package initializes over a few pump passes into its root object.
    rt.RunFrames(5);
    EXPECT_NE(engine::GameObject::Find("ZeltRoot"), nullptr);
    EXPECT_NE(engine::GameObject::Find("ToScene"), nullptr);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Exception).empty());
}

}  // namespace

// A process may run one game after another (the page runs the driver's game, then its
// own): each starts its asset package and its languages as the first did.
TEST(GameStartupTest, AGameAfterAnotherInOneProcessStartsLikeTheFirst) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("game " + std::to_string(run + 1));
        engine::EngineServices services;
        engine::LogCapture log;
        game::GameAppOptions options;
        options.launchSplash = true;
        game::GameApp app(options);
        app.Start();
        app.runtime().RunFrames(30);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Plain, "InitZelt"));
        EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << log.Texts(engine::LogLevel::Warning)[0];
        EXPECT_NE(localization::Localization::SelectedLocale(), nullptr);
    }
}
