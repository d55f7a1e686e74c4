/*
 * Checks how the game manager hands out the entries of an effect pool. PlayEffect takes the first
 * entry whose sprite renderer is off, moves it and starts its animation; the end of the animation
 * frees the entry. Init frees the whole pool, and a request to a full pool is dropped.
 */
#include "GameWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

using namespace gameplaytest;
using engine::GameObject;
using engine::Vector3;

namespace {

using GameplayEffectPoolTest = GameWorld;

// An enabled sprite renderer marks an entry as taken.
bool Busy(GameObject* entry) {
    return entry->GetComponent<engine::SpriteRenderer>()->enabled();
}

}  // namespace

TEST_F(GameplayEffectPoolTest, EffectPlaysOnTheFirstFreeEntryAndFreesItAtTheEnd) {
    gm->Init();
    GameObject* pool = gm->FogEffectPool.get();
    GameObject* first = pool->transform().GetChild(0)->gameObject();
    GameObject* second = pool->transform().GetChild(1)->gameObject();
    EXPECT_FALSE(first->GetComponent<engine::Animator>()->enabled());

    gm->PlayEffect({1, 2, 0}, pool);
    gm->PlayEffect({-3, 4, 0}, pool);  // the same frame: the first entry is already taken
    EXPECT_TRUE(first->transform().position() == Vector3(1, 2, 0));
    EXPECT_TRUE(second->transform().position() == Vector3(-3, 4, 0));
    // Positions are set within the call, but the animator enters its state only when a frame runs.
    Frames(1);
    EXPECT_TRUE(first->GetComponent<engine::Animator>()->enabled());
    EXPECT_EQ(first->GetComponent<engine::Animator>()->currentStateName(), "play");
    EXPECT_TRUE(Busy(first));
    EXPECT_TRUE(Busy(second));
    EXPECT_FALSE(Busy(pool->transform().GetChild(2)->gameObject()));
    Seconds(1);
    EXPECT_FALSE(Busy(first));
    EXPECT_FALSE(Busy(second));

    // Free again: the next effect takes the first entry once more.
    gm->PlayEffect({5, 5, 0}, pool);
    EXPECT_TRUE(first->transform().position() == Vector3(5, 5, 0));
}

TEST_F(GameplayEffectPoolTest, FullyBusyPoolLeavesEveryEntryAlone) {
    gm->Init();
    GameObject* pool = gm->LifeGainEffectPool.get();
    // Fills the pool, giving entry i the position x = i, so a later overwrite of any entry would
    // show.
    for (int i = 0; i < pool->transform().childCount(); ++i) gm->PlayEffect({float(i), 0, 0}, pool);
    Frames(1);
    gm->PlayEffect({9, 9, 0}, pool);
    Frames(1);
    for (int i = 0; i < pool->transform().childCount(); ++i) {
        GameObject* entry = pool->transform().GetChild(i)->gameObject();
        EXPECT_TRUE(entry->transform().position() == Vector3(float(i), 0, 0)) << i;
        // A trigger left set on a busy entry would mean that the dropped request had still reached
        // it.
        EXPECT_FALSE(entry->GetComponent<engine::Animator>()->IsTriggerSet("play")) << i;
    }
}

TEST_F(GameplayEffectPoolTest, InitStopsEffectsStillPlaying) {
    gm->Init();
    gm->PlayEffect({0, 0, 0}, gm->FogEffectPool.get());
    // Three frames are 0.06 s, so the effect is still playing when Init is called again.
    Frames(3);
    gm->Init();
    for (auto& entry : gm->FogEffectPool->children()) {
        EXPECT_FALSE(entry->GetComponent<engine::SpriteRenderer>()->enabled());
        EXPECT_FALSE(entry->GetComponent<engine::Animator>()->enabled());
    }
}
