/*
 * Follows the quest popup through its life on game time: it grows from scale 0 to 1, stays open
 * for delayTime, shrinks and deactivates itself. Most tests call Play with a level directly and
 * step the clock to points between these phases; the last lets two pieces merge and expects the
 * game to open the popup. What it shows is read from two lists of objects, of which one entry each
 * is active.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/scene/Tuning.h"
#include "screens/QuestClearPopup.h"

namespace {

using engine::GameObject;
using gameplaytest::BodyOf;

class QuestPopupTest : public screenstest::ScreensWorld {
protected:
    // The popup must be resolved before the game starts; a failed assertion here ends the set-up
    // early and the test body is not run.
    void SetUp() override {
        ScreensWorld::SetUp();
        popup = dynamic_cast<game::QuestClearPopup*>(gm->questClearPopup.get());
        ASSERT_NE(popup, nullptr);
        StartGame();
    }

    GameObject* Popup() const { return popup->gameObject(); }
    float Scale() const { return Popup()->transform().localScale().x; }

    // Indexes of the shown entries of a list of the popup.
    static std::vector<int> ShownOf(const std::vector<engine::Ref<GameObject>>& entries) {
        // Returning every shown index lets a comparison with a single value also prove that all
        // other entries are hidden. Null entries are skipped.
        std::vector<int> out;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] && entries[i]->activeSelf()) out.push_back(int(i));
        return out;
    }

    game::QuestClearPopup* popup = nullptr;
};

TEST_F(QuestPopupTest, PopsInStaysForItsDelayAndPopsOut) {
    // Three hearts light entry 2 of heartAmount, which is indexed by hearts minus one, while
    // contentText is indexed by the level itself, here 9.
    gm->lifeGainData[9] = 3;
    popup->Play(9);
    EXPECT_TRUE(Popup()->activeSelf());
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(ShownOf(popup->heartAmount), std::vector<int>{2});
    EXPECT_EQ(ShownOf(popup->contentText), std::vector<int>{9});

    Seconds(0.66f);
    EXPECT_FLOAT_EQ(Scale(), 1);
    // Now 0.62 s plus the delay after Play, just before closing may begin; the next two steps land
    // at 0.92 s and 1.32 s plus the delay.
    Seconds(popup->delayTime - 0.04f);
    EXPECT_FLOAT_EQ(Scale(), 1) << "held open for the delay";
    Seconds(0.3f);
    // Measured as a distance from 1 in either direction, so a closing curve that first swells past
    // full size passes too.
    EXPECT_GT(std::abs(Scale() - 1), 0.01f) << "closing";
    EXPECT_TRUE(Popup()->activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(Popup()->activeSelf());
}

TEST_F(QuestPopupTest, SecondQuestTakesOverTheOpenPopup) {
    gm->lifeGainData[3] = 1;
    gm->lifeGainData[5] = 2;
    popup->Play(3);
    Seconds(0.66f + popup->delayTime + 0.3f);  // the first one is closing
    ASSERT_GT(std::abs(Scale() - 1), 0.01f) << "closing";
    popup->Play(5);
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(ShownOf(popup->heartAmount), std::vector<int>{1});
    EXPECT_EQ(ShownOf(popup->contentText), std::vector<int>{5});
    // This is 1.46 s plus the delay after the first Play, when an unkilled closing would already
    // have deactivated the popup.
    Seconds(0.5f);  // past the first one's end: its closing was killed
    EXPECT_TRUE(Popup()->activeSelf());
    Seconds(0.1f + popup->delayTime);  // inside its own time held open
    EXPECT_FLOAT_EQ(Scale(), 1);
    Seconds(0.8f);
    EXPECT_FALSE(Popup()->activeSelf());
}

TEST_F(QuestPopupTest, RunsOnGameTime) {
    gm->lifeGainData[7] = 2;
    popup->Play(7);
    rt->SetTimeScale(0);
    // With the time scale at 0 these five seconds must not advance the opening, which then still
    // needs its full 0.66 s.
    Seconds(5);
    EXPECT_EQ(Scale(), 0);
    rt->SetTimeScale(1);
    Seconds(0.66f);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

// The merge rule opens it for the first level-5 piece, which pays two hearts.
TEST_F(QuestPopupTest, FirstMergeOfAPayingLevelShowsItsQuestAndHearts) {
    ASSERT_EQ(gm->lifeGainData[5], 2);
    // One resting, one falling onto it.
    GameObject* lower = Piece(4, {0, 4, 0});
    // Without gravity or rotation the lower piece waits at height 4 until the other one lands on
    // it.
    BodyOf(lower)->SetGravityScale(0);
    BodyOf(lower)->SetFreezeRotation(true);
    Piece(4, {0.3f, 4 + 2 * 1.28f * game::tuning::PieceScale(4) + 0.2f, 0});
    // Stops as soon as a level 5 piece is shown, so the popup is checked while it is still open.
    ASSERT_TRUE(RunUntil([&] { return !Shown(5).empty(); }, 300));
    EXPECT_TRUE(Popup()->activeSelf());
    EXPECT_EQ(ShownOf(popup->heartAmount), std::vector<int>{1});
    EXPECT_EQ(ShownOf(popup->contentText), std::vector<int>{5});
    auto* amount = popup->heartAmount[1]->GetComponent<engine::Text>();
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), "+2");
}

}  // namespace
