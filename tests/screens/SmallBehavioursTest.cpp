// The small behaviours of the scene: the show and hide lists applied on creation, and the
// behaviour that hides its own object from an animation event.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "screens/Guz.h"
#include "screens/ToggleObjectOnBegin.h"

namespace screenstest {
namespace {

using engine::GameObject;

class SmallBehavioursTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
};

TEST_F(SmallBehavioursTest, ToggleOnBeginShowsFirstThenHidesSoAnObjectInBothListsEndsHidden) {
    GameObject* shown = GameObject::Create("Shown");
    GameObject* hidden = GameObject::Create("Hidden");
    GameObject* both = GameObject::Create("Both");
    shown->SetActive(false);
    both->SetActive(false);
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);  // the lists are filled before its creation hooks run
    auto* toggle = holder->AddComponent<game::ToggleObjectOnBegin>();
    toggle->ActiveOnStart = {shown, both};
    toggle->InactiveOnStart = {hidden, both, nullptr};
    holder->SetActive(true);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(both->activeSelf());
    // Asked again (the return to the title screen), it re-applies the lists.
    hidden->SetActive(true);
    shown->SetActive(false);
    toggle->ToggleOnBegin();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(SmallBehavioursTest, GuzHidesItsOwnObjectWhenAnAnimationEventCallsIt) {
    GameObject* go = GameObject::Create("Popup");
    go->AddComponent<game::Guz>();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->AddEvent(0.5f, "Inactive");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Show", clip);
    go->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);
    rt->RunFrames(20);
    EXPECT_TRUE(go->activeSelf());
    rt->RunFrames(20);
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace screenstest
