/*
 * Checks that scenes loaded through the facade are tracked and leave the engine exactly once,
 * whether they are unloaded by instance, by handle or by releasing the handle. Each test starts
 * with the package initialized and the scene Main in place, then usually works on Level. The
 * engine's own unload event is counted, so a repeated unload would show even after the scene is
 * gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "FacadeTestSupport.h"
#include "engine/core/Log.h"

namespace assets::testing {
namespace {

class FacadeSceneTest : public FacadeFixture {
protected:
    void SetUp() override {
        FacadeFixture::SetUp();
        Initialize();
        // Filtered by name, since other scenes such as Main may be unloaded too.
        runtime->scenes().sceneUnloaded += [this](engine::Scene& s) {
            if (s.name() == "Level") ++levelUnloads;
        };
    }
    AsyncOperationHandle<ZeltSceneInstance> LoadLevel() {
        // Additive keeps Main loaded. If the frame limit runs out, the handle comes back
        // unfinished.
        auto h = ZeltAssets::LoadSceneAsync("Level", engine::LoadSceneMode::Additive);
        FramesUntil([&] { return h.IsDone(); });
        return h;
    }
    engine::Scene* Level() const { return runtime->scenes().GetSceneByName("Level"); }

    int levelUnloads = 0;
};

TEST_F(FacadeSceneTest, ASceneLoadedByKeyIsTrackedAndUnloadedByItsInstance) {
    auto h = LoadLevel();
    ASSERT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(h.Result().Scene(), Level());
    EXPECT_EQ(Impl().SceneOperationCount(), 1);

    auto unload = ZeltAssets::UnloadSceneAsync(h.Result());
    FramesUntil([&] { return unload.IsDone(); });
    EXPECT_EQ(unload.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(Level(), nullptr);
    EXPECT_EQ(levelUnloads, 1);
}

TEST_F(FacadeSceneTest, UnloadingAnUntrackedSceneFails) {
    LoadLevel();
    // An instance that no tracked handle produced.
    auto unload = ZeltAssets::UnloadSceneAsync(ZeltSceneInstance());
    Frames(1);
    ASSERT_TRUE(unload.IsDone());
    EXPECT_EQ(unload.Status(), ZeltAsyncOperationStatus::Failed);
    EXPECT_EQ(engine::MessageOf(unload.OperationException()),
              "ZeltAssets.UnloadSceneAsync() - Cannot find handle for scene assets.ZeltSceneInstance");
    EXPECT_NE(Level(), nullptr);
}

TEST_F(FacadeSceneTest, ReleasingASceneHandleUnloadsOnceAndEnds) {
    auto h = LoadLevel();
    ASSERT_NE(Level(), nullptr);
    ZeltAssets::Release(h);
    EXPECT_EQ(Impl().SceneOperationCount(), 0);  // the only tracked scene load was this one
    // Runs on past the unload, so that a second one would have time to appear in the count.
    Frames(20);
    EXPECT_EQ(Level(), nullptr);
    EXPECT_EQ(levelUnloads, 1);
    // Nothing is left running: no unload starts another one.
    EXPECT_TRUE(Awaiter::Queue().IsEmpty());
}

TEST_F(FacadeSceneTest, UnloadingARunningLoadWaitsForIt) {
    auto h = ZeltAssets::LoadSceneAsync("Level", engine::LoadSceneMode::Additive);
    auto unload = ZeltAssets::UnloadSceneAsync(h);
    EXPECT_FALSE(h.IsDone());
    FramesUntil([&] { return unload.IsDone(); });
    ASSERT_TRUE(unload.IsDone());
    EXPECT_EQ(unload.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(Level(), nullptr);
    EXPECT_EQ(levelUnloads, 1);
}

TEST_F(FacadeSceneTest, ASceneLoadWithoutSceneProviderRaises) {
    Impl().SetSceneProvider(nullptr);
    // The missing provider is reported by an exception from the call itself, not by a failed
    // handle.
    EXPECT_EQ(ThrownMessage([] { ZeltAssets::LoadSceneAsync("Level"); }), "sceneProvider is null");
}

}  // namespace
}  // namespace assets::testing
