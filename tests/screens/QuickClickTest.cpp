// A click on an on-screen button through the window's own event pump (SDL's queue, the
// mouse producer, the UI bridge), as quick as a touchpad tap: its press and release reach
// the game in one frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/GameApp.h"
#include "gameplay/GameManager.h"
#include "input/controls/InputButton.h"

namespace screenstest {
namespace {

const bool g_dummyVideo = (setenv("SDL_VIDEODRIVER", "dummy", 0), true);

class QuickClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_dummyVideo);
        dir_ = std::filesystem::temp_directory_path() / ("mb_quickclick_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        engine::Preferences::SetDataDirectory(dir_);
    }
    void TearDown() override {
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(dir_);
    }
    // The middle of the shown on-screen button of `key`, in window coordinates.
    static bool ButtonPoint(game::GameApp& app, const std::string& key, int& x, int& y) {
        engine::Runtime* rt = engine::Runtime::Current();
        for (engine::Scene* scene : rt->scenes().AllScenes())
            for (auto& root : scene->roots())
                for (auto* b : root->GetComponentsInChildren<game::InputButton>())
                    if (b->InputKey() == key) {
                        auto c = engine::RectTransform::Of(b->gameObject())->GetWorldCorners();
                        const engine::Window* w = app.app().window();
                        float scale = w->pixelScale();
                        x = int((c[0].x + c[2].x) / 2 / scale);
                        y = int((float(w->pixelHeight()) - (c[0].y + c[2].y) / 2) / scale);
                        return true;
                    }
        return false;
    }
    std::filesystem::path dir_;
};

TEST_F(QuickClickTest, AClickWhosePressAndReleaseComeInOneFrameDropsThePiece) {
    game::GameAppOptions options;
    options.headless = false;
    options.startFirstGame = true;
    game::GameApp app(options);
    app.Start();
    ASSERT_FALSE(app.headless());
    game::GameManager* gm = game::GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    for (int i = 0; i < 300 && !(gm->grabBlock && gm->canControlGrabBlock); ++i) app.app().RunFrame();
    ASSERT_TRUE(gm->grabBlock && gm->canControlGrabBlock);
    int x = 0, y = 0;
    ASSERT_TRUE(ButtonPoint(app, "Drop", x, y));
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    engine::GameObject* held = gm->grabBlock.get();
    for (int i = 0; i < 5; ++i) app.app().RunFrame();
    EXPECT_NE(gm->grabBlock.get(), held);  // dropped: no piece held, or the next one
}

}  // namespace
}  // namespace screenstest
