/*
 * Checks that small ad components turn engine events, such as being enabled, a button click or a
 * toggle switched on, into the right host calls. The fixture's recording host keeps those calls,
 * so a test drives a component through the engine and then compares the method names in order.
 * Where several components share a rule, one table lists how to add each and which method it
 * should call. The image test involves no host and reads back the image itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "platform/ADHideImage.h"
#include "platform/BtnAdBase.h"
#include "platform/ShowAdBase.h"
#include "platform/ToggleBlackAD.h"

using engine::GameObject;

namespace {
using AdComponentsTest = PlatformTest;

// One row of a table: the trace name, how to attach the component, and the host method expected
// from it.
struct Kind {
    const char* name;
    std::function<void(GameObject*)> add;
    const char* hostMethod;
};
}  // namespace

TEST_F(AdComponentsTest, ShowOnEnableWaitsUntilItsSceneHasLoaded) {
    const std::vector<Kind> kinds = {
        {"ShowBox", [](GameObject* g) { g->AddComponent<game::ShowBox>(); }, "BaoXiang"},
        {"ShowBlackAd", [](GameObject* g) { g->AddComponent<game::ShowBlackAd>(); }, "ShowInterstitialAd2"},
        {"ShowWhiteAD", [](GameObject* g) { g->AddComponent<game::ShowWhiteAD>(); }, "ShowInterstitialAd"},
    };
    for (auto& k : kinds) {
        SCOPED_TRACE(k.name);
        rt.reset();  // one runtime at a time: a new one must become the current one
        rt = std::make_unique<engine::Runtime>();
        GameObject* panel = nullptr;
        rt->scenes().AddBuildScene("Main.scene", [&](engine::Scene&) {
            panel = GameObject::Create("panel");
            k.add(GameObject::Create("ad", panel));
        });
        // The host outlives each runtime in this loop, so calls left by the previous row must go
        // first.
        host->ClearCalls();
        rt->Start(0);
        rt->RunFrames(1);
        EXPECT_TRUE(host->Calls().empty());  // enabled while loading: nothing

        // The ad object is a child of the panel and is enabled through it; two activations after
        // loading give two calls.
        panel->SetActive(false);
        panel->SetActive(true);
        panel->SetActive(false);
        panel->SetActive(true);
        EXPECT_EQ(host->Methods(), (std::vector<std::string>{k.hostMethod, k.hostMethod}));
    }
}

TEST_F(AdComponentsTest, ShowOnEnableIsSilentOutsideALoadedScene) {
    rt->scenes().AddBuildScene("Main.scene", [](engine::Scene&) {});
    rt->Start(0);
    auto* keep = GameObject::Create("persistent");
    // This takes the object out of the loaded scene, so enabling it again shows nothing although a
    // scene is loaded.
    engine::DontDestroyOnLoad(keep);
    keep->AddComponent<game::ShowBox>();
    keep->SetActive(false);
    keep->SetActive(true);
    EXPECT_TRUE(host->Calls().empty());
}

TEST_F(AdComponentsTest, ButtonsShowOneAdPerClick) {
    const std::vector<Kind> kinds = {
        {"BtnBox", [](GameObject* g) { g->AddComponent<game::BtnBox>(); }, "BaoXiang"},
        {"BtnBlackAD", [](GameObject* g) { g->AddComponent<game::BtnBlackAD>(); }, "ShowInterstitialAd2"},
        {"BtnWhiteAD", [](GameObject* g) { g->AddComponent<game::BtnWhiteAD>(); }, "ShowInterstitialAd"},
    };
    for (auto& k : kinds) {
        SCOPED_TRACE(k.name);
        auto* go = GameObject::Create(k.name);
        auto* button = go->AddComponent<engine::Button>();
        // Added after the button, so the component can find it on the same object.
        k.add(go);
        rt->RunFrames(1);
        host->ClearCalls();
        button->Press();
        button->Press();
        EXPECT_EQ(host->Methods(), (std::vector<std::string>{k.hostMethod, k.hostMethod}));

        // Found through the shared base class, so one line serves all three rows. The frame after
        // it lets the destruction take effect.
        engine::Destroy(go->GetComponent<game::BtnAdBase>());
        rt->RunFrames(1);
        button->Press();  // unsubscribed with the component
        EXPECT_EQ(host->Calls().size(), 2u);
    }
    auto* bare = GameObject::Create("no button");
    bare->AddComponent<game::BtnBox>();
    rt->RunFrames(1);
    EXPECT_FALSE(bare->GetComponent<game::BtnBox>()->btn);
}

TEST_F(AdComponentsTest, ToggleShowsTheBlackAdOnlyWhenSwitchedOn) {
    auto* go = GameObject::Create("toggle");
    auto* toggle = go->AddComponent<engine::Toggle>();
    // Starts off without raising a change, so the first switch on counts; on, off, on then gives
    // two ads.
    toggle->SetIsOnWithoutNotify(false);
    go->AddComponent<game::ToggleBlackAD>();
    rt->RunFrames(1);
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(host->Methods(), (std::vector<std::string>{"ShowInterstitialAd2", "ShowInterstitialAd2"}));
}

TEST_F(AdComponentsTest, HideImageDisablesAndClearsTheImage) {
    auto* go = GameObject::Create("hidden");
    auto* image = go->AddComponent<engine::Image>();
    go->AddComponent<game::ADHideImage>();
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(image->color.r + image->color.g + image->color.b, 0.0f);

    // With no image on the object, the component adds one itself and leaves it disabled.
    auto* bare = GameObject::Create("bare");
    bare->AddComponent<game::ADHideImage>();
    ASSERT_NE(bare->GetComponent<engine::Image>(), nullptr);
    EXPECT_FALSE(bare->GetComponent<engine::Image>()->enabled());
}
