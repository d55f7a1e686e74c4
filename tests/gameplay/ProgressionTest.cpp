/*
 * Checks what follows from the player's progress: the name panel and its dial, the end of
 * level-zero spawns, the lid mission, the sprites and animations unlocked by stored markers, and
 * the refusal of bad levels in calls by name. Most tests set the state on gm directly and call the
 * operation, without playing up to it. Frames are run where an effect comes later, such as a
 * spawn, a destruction or a component's first frame. The selected locale and the preferences live
 * outside gm, so each test that depends on them sets them itself.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "gameplay/GoldWatermelonSpriteChanger.h"
#include "gameplay/WatermelonBowl.h"
#include "gameplay/WatermelonLid.h"
#include "localization/Localization.h"

using namespace gameplaytest;
using engine::GameObject;
using localization::Localization;

namespace {

class GameplayProgressionTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // The locales are known once the localization has loaded them.
        auto init = Localization::InitializationOperation();
        if (!init.IsDone()) init.WaitForCompletion();
    }
    // Child 0 of the panel holds the level's name and child 1 is the dial read by DialDegrees.
    std::string PanelName() const {
        return gm->CycleBlockNamePanel->transform().GetChild(0)->gameObject()->GetComponent<engine::Text>()->text();
    }
    float DialDegrees() const { return gm->CycleBlockNamePanel->transform().GetChild(1)->localEulerZ(); }
    // Difference of two angles, in (-180, 180].
    static float AngleBetween(float a, float b) {
        // fmod leaves a value strictly between -360 and 360, so one correction is enough. For 170
        // and -170 the difference of 340 becomes -20; for 180 and -180 it is 360, which gives 0,
        // so equal directions compare as equal.
        float d = std::fmod(a - b, 360.0f);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
        return d;
    }
    GameObject* PlayFieldHead() const { return gm->watermelonBowl_normalMode->transform().GetChild(0)->gameObject(); }
};

struct NameCase {
    const char* locale;
    int level;
    const char* name;
};

TEST_F(GameplayProgressionTest, NamePanelNamesTheLevelInTheSelectedLocaleAndPointsTheDialAtIt) {
    const std::vector<NameCase> cases = {
        {"en", 4, "Unfairness"}, {"ko", 4, "억울"}, {"ja", 0, "不安"}, {"en", 9, "Love"},
        {"zh-Hant", 6, "悲傷"},  {"en", 0, "Anxiety"},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.locale) + " level " + std::to_string(c.level);
        auto locale = Localization::GetLocale(c.locale);
        ASSERT_NE(locale, nullptr) << label;
        // The locale is selected before the panel is filled, since the name is read right after
        // with no frame in between.
        Localization::SetSelectedLocale(locale);
        gm->SetCycleBlockInfo(c.level);
        EXPECT_EQ(PanelName(), c.name) << label;
        // Ten levels share the circle at 36 degrees each, turning clockwise: level 0 is at -36,
        // level 4 at -180 and level 9 at -360, which looks the same as 0.
        EXPECT_NEAR(AngleBetween(DialDegrees(), -36.0f * float(c.level + 1)), 0, 0.01f) << label;
    }
}

TEST_F(GameplayProgressionTest, DialIsResetBeforeItTurns) {
    // Goes up, down, through a full turn and back with no new game between. A dial that added each
    // turn to the last would stand at -288 after levels 4 and 2, instead of at -108.
    for (int level : {4, 2, 9, 0, 4}) {
        gm->SetCycleBlockInfo(level);
        EXPECT_NEAR(AngleBetween(DialDegrees(), -36.0f * float(level + 1)), 0, 0.01f) << level;
    }
}

TEST_F(GameplayProgressionTest, FirstLandingNamesLevelZero) {
    Localization::SetSelectedLocale(Localization::GetLocale("en"));
    StartGame();
    gm->BlockDrop();
    ASSERT_TRUE(RunUntil([&] { return gm->isFirstBlockDetected; }, 300));
    EXPECT_TRUE(gm->CycleBlockNamePanel->activeSelf());
    EXPECT_EQ(PanelName(), "Anxiety");
    EXPECT_NEAR(AngleBetween(DialDegrees(), -36.0f), 0, 0.01f);
}

TEST_F(GameplayProgressionTest, HeldLevelZeroPieceIsReplacedAtOnceWhenTheTopLevelArrives) {
    StartGame();
    // A Ref tests false once its object is destroyed, which the last check uses; a raw pointer
    // could not tell.
    engine::Ref<GameObject> held = gm->grabBlock;
    ASSERT_EQ(LevelOf(held.get()), 0);
    // Set by hand because no merge takes place here that would raise it.
    gm->currentMaxLevel = 9;
    gm->TrueEnd_DisableLevel0Blocks();
    // No frame has run since the call, so the replacement must have been made within it. The old
    // piece is gone only after the next frame.
    ASSERT_TRUE(gm->grabBlock);
    EXPECT_NE(gm->grabBlock.get(), held.get());
    const int level = LevelOf(gm->grabBlock.get());
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 4);
    EXPECT_TRUE(gm->canControlGrabBlock);
    Frames(1);
    EXPECT_FALSE(held);
}

TEST_F(GameplayProgressionTest, TopLevelDuringTheSpawnDelayKeepsLevelZeroOutOfTheNextSpawns) {
    StartGame();
    // Both queued pieces are level zero, so either would show up in the spawns below if the queue
    // were left alone.
    gm->nextBlockIndex = 0;
    gm->afterNextBlockIndex = 0;
    gm->BlockDrop();
    // Nothing is in hand during the delay, so this covers the case in which there is no held piece
    // to replace.
    ASSERT_FALSE(gm->grabBlock);
    gm->currentMaxLevel = 9;
    gm->TrueEnd_DisableLevel0Blocks();
    // Three spawns reach past the two queued pieces to one chosen after the top level arrived.
    for (int spawn = 0; spawn < 3; ++spawn) {
        ASSERT_TRUE(RunUntil([&] { return bool(gm->grabBlock); }, 200)) << "spawn " << spawn;
        EXPECT_NE(LevelOf(gm->grabBlock.get()), 0) << "spawn " << spawn;
        gm->BlockDrop();
    }
}

TEST_F(GameplayProgressionTest, MissionDropsTheLidOfTheModeAndShowsItsGuideAndFace) {
    for (bool hard : {false, true}) {
        if (hard) {
            // The second pass begins with the first mission still running, so it goes back to the
            // main screen before the mode is switched.
            gm->GoToMainScreen();
            gm->ToggleHardMode(true);
        }
        StartGame();
        gm->SetTrueEndingMission();
        GameObject* lid = nullptr;
        for (GameObject* shown : Shown())
            if (shown->GetComponent<game::WatermelonLid>()) lid = shown;
        ASSERT_NE(lid, nullptr) << "hard " << hard;
        EXPECT_EQ(Shown().size(), 1u) << "hard " << hard;
        const GameObject& tmpl = hard ? *gm->watermelonLidTemplate_hardMode : *gm->watermelonLidTemplate;
        EXPECT_EQ(lid->GetComponent<engine::SpriteRenderer>()->sprite,
                  tmpl.GetComponent<engine::SpriteRenderer>()->sprite);
        // Exact equality holds because no frame has run since the mission began; with its gravity
        // scale of 1 the lid falls from here.
        EXPECT_EQ(lid->transform().position().y, gm->blockSpawnPos.y);
        EXPECT_TRUE(ColliderOf(lid)->enabled());
        EXPECT_EQ(BodyOf(lid)->gravityScale(), 1);
        EXPECT_FALSE(gm->grabBlock);
        EXPECT_TRUE(gm->TrueEndGuidePopup->activeSelf());
        EXPECT_TRUE(gm->lidSensorParent->activeSelf());
        auto* bowl = gm->watermelonBowl->GetComponent<game::WatermelonBowl>();
        // Child 1 of the bowl shows its face, which the mission sets to a sprite of its own
        // instead of one of the faces by level.
        EXPECT_EQ(gm->watermelonBowl->transform().GetChild(1)->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite,
                  bowl->trueEndFace);
    }
}

// The stored flag separates a missing key from a key that holds 0, as reading an integer may give
// the same value for both.
struct GoldCase {
    bool stored;
    int value;
    bool gold;
};

TEST_F(GameplayProgressionTest, OnlyTheStoredMarkerGildsTheWatermelon) {
    // Just 724 gilds; its neighbour 723 shows that the test is for equality with the marker and
    // not for any nonzero value.
    const std::vector<GoldCase> cases = {{false, 0, false}, {true, 723, false}, {true, 0, false}, {true, 724, true}};
    GameObject* head = PlayFieldHead();
    auto* changer = head->GetComponent<game::GoldWatermelonSpriteChanger>();
    ASSERT_NE(changer, nullptr);
    auto* renderer = head->GetComponent<engine::SpriteRenderer>();
    const auto normal = renderer->sprite;
    // If the two sprites were the same, the comparison below could not tell a change from none.
    ASSERT_NE(normal, changer->changeSprite);
    for (const auto& c : cases) {
        // Removes the value of the case before, so that an unstored case really has no key.
        engine::Preferences::DeleteKey("Gold");
        if (c.stored) engine::Preferences::SetInt("Gold", c.value);
        renderer->sprite = normal;
        changer->CheckGoldSpriteChange();
        EXPECT_EQ(renderer->sprite == changer->changeSprite, c.gold) << c.stored << " " << c.value;
    }
}

TEST_F(GameplayProgressionTest, HardModeVariantSwitchesTheAnimationOnItsFirstFrame) {
    // An empty controller is enough, as the switch is recognized by the identity of the object
    // registered under this name.
    auto jack = std::make_shared<engine::AnimatorController>();
    engine::Resources::Register("MainScreen_hardMode_JackO", jack);
    engine::Preferences::SetInt("Gold", 724);  // the normal-mode mark does not concern it
    for (int marker : {723, 724}) {
        engine::Preferences::SetInt("JackOLantern", marker);
        // A new object for each marker, since the component looks at the marker on its first frame
        // and one that has already run would not show the second case.
        GameObject* pumpkin = GameObject::Create("Pumpkin_" + std::to_string(marker));
        auto* renderer = pumpkin->AddComponent<engine::SpriteRenderer>();
        auto* animator = pumpkin->AddComponent<engine::Animator>();
        auto idle = std::make_shared<engine::AnimatorController>();
        animator->SetRuntimeAnimatorController(idle);
        auto* changer = pumpkin->AddComponent<game::GoldWatermelonSpriteChanger_HardMode>();
        // The fields are filled before the frame runs, because the component uses them in it.
        changer->AnimatorComp = animator;
        changer->changeSprite = gm->animalTemplates[0]->GetComponent<engine::SpriteRenderer>()->sprite;
        Frames(1);
        EXPECT_EQ(animator->runtimeAnimatorController(), marker == 724 ? jack : idle) << marker;
        // Although changeSprite is set, this variant leaves the renderer's sprite alone and swaps
        // only the animation.
        EXPECT_EQ(renderer->sprite, nullptr) << marker;
    }
    // The registration is global and would otherwise still be found by later tests.
    engine::Resources::Unregister("MainScreen_hardMode_JackO");
}

}  // namespace

// Operations reachable by name from a script or the host check their numbers: one outside
// the levels is refused with a warning and changes nothing.
TEST_F(GameplayProgressionTest, CallsByNameOutsideTheLevelsAreRefused) {
    // Level 4 puts the dial at -180, away from where 10 (-396, the same as -36) or -1 (0) would
    // turn it, so a refused call that still moved it would be seen.
    gm->SetCycleBlockInfo(4);
    const float before = DialDegrees();
    struct Case {
        const char* operation;
        engine::Value arg;
    };
    // Covers both ends of int, the nearest values outside 0 to 9, floats too large for int
    // (2147483648 is one past its maximum) and a text.
    const Case cases[] = {
        {"SetCycleBlockInfo", engine::Value(2147483647)},
        {"SetCycleBlockInfo", engine::Value(-2147483647 - 1)},
        {"SetCycleBlockInfo", engine::Value(10)},
        {"SetCycleBlockInfo", engine::Value(-1)},
        {"EnableQuestPopup", engine::Value(2147483647)},
        {"SetCycleBlockInfo", engine::Value(3.4e38f)},
        {"SetCycleBlockInfo", engine::Value(2147483648.0f)},
        {"SetCycleBlockInfo", engine::Value("many")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.arg.AsString());
        log.Clear();
        // True tells that the operation was found, not that its argument was accepted; the refusal
        // shows in the single warning.
        EXPECT_TRUE(gm->gameObject()->SendMessage(c.operation, c.arg));
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
        EXPECT_NEAR(AngleBetween(DialDegrees(), before), 0, 0.01f);
    }
    log.Clear();
    // The highest valid level must pass without a warning, so the check is not too strict at its
    // upper end.
    EXPECT_TRUE(gm->gameObject()->SendMessage("SetCycleBlockInfo", engine::Value(9)));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
    EXPECT_NEAR(AngleBetween(DialDegrees(), -360.0f), 0, 0.01f);
}
