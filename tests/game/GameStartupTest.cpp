#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/ZeltAssets.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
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
