/*
 * Plays the true-ending mission in the headless main scene and checks when the lid counts as fixed
 * on the bowl. Some tests let the lid fall by real physics; the others park it in mid-air and
 * either write its two sensor flags or move its sensors over the bowl's targets. The lid adds up
 * time while both flags are set, and reaching the hold time opens the ending screen, stores the
 * mode's result and reports its achievement. Each test starts from StartMission, which has to
 * choose the mode before the game begins.
 */
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/LidSensor.h"
#include "gameplay/WatermelonBowl.h"
#include "gameplay/WatermelonLid.h"
#include "screens/SteamAchievement.h"

using namespace gameplaytest;
using engine::GameObject;
using engine::Vector3;

namespace {

class GameplayBowlLidTest : public GameWorld {
protected:
    // Starts a game in the mode and goes straight to the true-ending mission.
    void StartMission(bool hard = false) {
        // The mode is switched before StartGame because the toggle also swaps the active bowl,
        // canvases and piece templates that the new game uses.
        if (hard) gm->ToggleHardMode(true);
        StartGame();
        gm->SetTrueEndingMission();
        Frames(1);
    }

    // Searches the shown children of `blocks` for the one carrying a WatermelonLid and returns
    // null when there is none. The result is looked up afresh on each call, so it finds the
    // replacement after a lid is destroyed.
    GameObject* Lid() const {
        for (GameObject* shown : Shown())
            if (shown->GetComponent<game::WatermelonLid>()) return shown;
        return nullptr;
    }

    // Keeps the lid where it is put: no gravity, no body of its own in the way; its
    // sensors still overlap what they are moved over.
    void Park(GameObject* lid) {
        BodyOf(lid)->SetGravityScale(0);
        // Turning gravity off does not remove speed already gained in the fall, so the velocity is
        // cleared as well.
        BodyOf(lid)->SetVelocity({0, 0});
        ColliderOf(lid)->SetEnabled(false);
    }

    // Finds the child sensor by its `side` field, not by child order. PutSensorOn uses the result
    // without a null check, so the lid must have a sensor for the side asked for.
    GameObject* Sensor(GameObject* lid, game::LR side) const {
        for (auto& child : lid->children())
            if (auto* s = child->GetComponent<game::LidSensor>(); s && s->side == side) return child.get();
        return nullptr;
    }
    GameObject* Target(const std::string& tag) const {
        for (auto& child : gm->lidSensorParent->children())
            if (child->CompareTag(tag)) return child.get();
        return nullptr;
    }

    // Moves the parked lid so that its sensor of `side` stands on the target tagged `tag`.
    void PutSensorOn(GameObject* lid, game::LR side, const std::string& tag) {
        // The lid takes the bowl's angle first, since turning it moves its sensors. Only then is
        // the offset measured: with a sensor at x = 2, its target at x = 5 and the lid at x = 1,
        // the lid moves by 3 to x = 4.
        lid->transform().SetEulerZ(gm->watermelonBowl->transform().eulerZ());
        Vector3 from = Sensor(lid, side)->transform().position();
        Vector3 to = Target(tag)->transform().position();
        lid->transform().SetPosition(lid->transform().position() + (to - from));
    }

    // Writes the flags directly, past the sensors. The values last only while the lid is parked
    // away from the targets, where no overlap changes them.
    void Hold(game::WatermelonLid* lid, bool both) {
        lid->LSensorDetected = both;
        lid->RSensorDetected = both;
    }

    // `trueEndigScreen` points at the screen of the current mode, so the same check serves normal
    // and hard mode.
    bool Fixed() const { return gm->trueEndigScreen->activeSelf(); }
};

TEST_F(GameplayBowlLidTest, LidFallsOntoTheStillBowlAndFixesTheHead) {
    StartMission();
    GameObject* lid = Lid();
    ASSERT_NE(lid, nullptr);
    auto* reporter = game::SteamAchievement::instance.get();
    ASSERT_NE(reporter, nullptr);
    EXPECT_FALSE(Fixed());
    // The limit of 600 frames is 12 s of game time, covering the fall, the settling and the hold.
    ASSERT_TRUE(RunUntil([&] { return Fixed(); }, 600));

    EXPECT_TRUE(engine::Preferences::HasKey("Gold"));
    // GameplayStartTest stores the same 724 and expects FIX_HEAD to be reported at start, while a
    // stored 1 is ignored, so the writer and the reader must agree on this number.
    EXPECT_EQ(engine::Preferences::GetInt("Gold"), 724);
    EXPECT_FALSE(engine::Preferences::HasKey("JackOLantern"));
    EXPECT_TRUE(reporter->IsAchieved("FIX_HEAD"));
    EXPECT_FALSE(reporter->IsAchieved("FIX_HEAD_HARDMODE"));
    EXPECT_FALSE(gm->gameplayCanvas->activeSelf());
    EXPECT_FALSE(lid->GetComponent<game::WatermelonLid>()->enabled());
    EXPECT_EQ(gm->trueEndigScreen.get(), gm->trueEndigScreen_normalMode.get());
}

TEST_F(GameplayBowlLidTest, HardModeFixWritesOnlyItsOwnResult) {
    StartMission(true);
    ASSERT_NE(Lid(), nullptr);
    EXPECT_EQ(Lid()->name().find("Pumpkin") != std::string::npos, true);
    ASSERT_TRUE(RunUntil([&] { return Fixed(); }, 600));
    EXPECT_EQ(engine::Preferences::GetInt("JackOLantern"), 724);
    EXPECT_FALSE(engine::Preferences::HasKey("Gold"));
    EXPECT_TRUE(game::SteamAchievement::instance->IsAchieved("FIX_HEAD_HARDMODE"));
    EXPECT_FALSE(game::SteamAchievement::instance->IsAchieved("FIX_HEAD"));
    EXPECT_EQ(gm->trueEndigScreen.get(), gm->trueEndigScreen_hardMode.get());
}

TEST_F(GameplayBowlLidTest, ABreakOfOneFrameRestartsTheCount) {
    StartMission();
    GameObject* lidObject = Lid();
    ASSERT_NE(lidObject, nullptr);
    Park(lidObject);  // held at the spawn height, clear of the targets
    auto* lid = lidObject->GetComponent<game::WatermelonLid>();
    Hold(lid, true);
    // 1.4 s is 70 frames, just short of the hold time.
    Seconds(1.4f);
    EXPECT_FALSE(Fixed());
    // Clearing one flag is enough to break the hold, because both must be set together.
    lid->RSensorDetected = false;
    Frames(1);
    EXPECT_EQ(lid->elaptime, 0);
    Hold(lid, true);
    Seconds(1.4f);
    EXPECT_FALSE(Fixed()) << "1.4 s after the break";
    // Seven more frames make 77 since the break, or 1.54 s. Had the break not reset the count, the
    // head would have been fixed early in the second hold.
    Seconds(0.14f);
    EXPECT_TRUE(Fixed());
    EXPECT_EQ(engine::Preferences::GetInt("Gold"), 724);
}

TEST_F(GameplayBowlLidTest, PausedGameDoesNotCountTheHold) {
    StartMission();
    ASSERT_NE(Lid(), nullptr);
    Park(Lid());
    auto* lid = Lid()->GetComponent<game::WatermelonLid>();
    Hold(lid, true);
    Seconds(1.0f);
    gm->ActivePauseScreen();
    const float counted = lid->elaptime;
    EXPECT_GT(counted, 0.9f);
    // The runtime still steps 150 frames here, but the pause has set the time scale to 0, so the
    // counter must stay exactly equal.
    Seconds(3.0f);
    EXPECT_EQ(lid->elaptime, counted);
    EXPECT_FALSE(Fixed());
    gm->InactivePauseScreen();
    // 50 frames before the pause and 30 after it give 1.6 s. The last 0.6 s alone would be too
    // short, so this also shows that pausing keeps the count.
    Seconds(0.6f);
    EXPECT_TRUE(Fixed());
}

// Which flag a sensor sets when it stands on a target.
struct SensorCase {
    game::LR side;
    const char* target;
    bool left, right;
};

TEST_F(GameplayBowlLidTest, EachSensorCountsOnlyOnTheTargetOfItsSide) {
    const std::vector<SensorCase> cases = {
        // The sensors stand as far apart as the targets: one on its own target puts both.
        {game::LR::Left, "LidSensorL", true, true},
        {game::LR::Right, "LidSensorR", true, true},
        // Shifted by one target: a single sensor on the other side's target.
        {game::LR::Left, "LidSensorR", false, false},
        {game::LR::Right, "LidSensorL", false, false},
    };
    StartMission();
    GameObject* lidObject = Lid();
    ASSERT_NE(lidObject, nullptr);
    Park(lidObject);
    auto* lid = lidObject->GetComponent<game::WatermelonLid>();
    const Vector3 away = lidObject->transform().position();
    for (const auto& c : cases) {
        ASSERT_FALSE(Fixed());
        const std::string label = std::string(c.side == game::LR::Left ? "left" : "right") + " on " + c.target;
        PutSensorOn(lidObject, c.side, c.target);
        // Two frames let physics notice the overlap, and at 0.04 s per case the hold stays far too
        // short to fix the head and end the loop.
        Frames(2);
        EXPECT_EQ(lid->LSensorDetected, c.left) << label;
        EXPECT_EQ(lid->RSensorDetected, c.right) << label;
        // Going back to the clear position must drop both flags, so each case starts from the same
        // state.
        lidObject->transform().SetPosition(away);
        Frames(2);
        EXPECT_FALSE(lid->LSensorDetected) << label << ", moved away";
        EXPECT_FALSE(lid->RSensorDetected) << label << ", moved away";
    }
}

TEST_F(GameplayBowlLidTest, LidLostInTheDeadZoneIsReplacedAndCostsNoHeart) {
    StartMission();
    GameObject* first = Lid();
    ASSERT_NE(first, nullptr);
    const int hearts = gm->life;
    const std::string music = sound->trueEndBgm->name();
    ASSERT_EQ(Played(music), 1);
    gm->watermelonBowl->transform().SetEulerZ(0);
    // Drop it beside the bowl, straight onto the dead zone.
    const Vector3 deadZone = GameObject::Find("DeadZone")->transform().position();
    first->transform().SetPosition({deadZone.x, deadZone.y + 3, 0});
    BodyOf(first)->SetVelocity({0, -10});
    // The Ref turns false once the object is destroyed, which the raw pointer `first` cannot show.
    engine::Ref<GameObject> firstRef(first);
    ASSERT_TRUE(RunUntil([&] { return !firstRef; }, 200));
    Frames(1);

    GameObject* second = Lid();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(gm->life, hearts);
    EXPECT_EQ(BodyOf(second)->gravityScale(), 1);
    EXPECT_TRUE(ColliderOf(second)->enabled());
    // The new lid is already falling when it is checked, so its height is compared with the spawn
    // height less a margin of 1.
    EXPECT_GT(second->transform().position().y, gm->blockSpawnPos.y - 1);
    auto* lid = second->GetComponent<game::WatermelonLid>();
    EXPECT_FALSE(lid->LSensorDetected);
    EXPECT_FALSE(lid->RSensorDetected);
    EXPECT_EQ(lid->elaptime, 0);
    EXPECT_EQ(sound->asBGM->clip(), sound->trueEndBgm);
    EXPECT_EQ(Played(music), 2);  // the true-ending music started again from the beginning
}

}  // namespace
