#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameOverTexts.h"
#include "ScreensWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/Locale.h"
#include "screens/GameOverCanvas.h"

namespace {

using engine::Color;
using engine::GameObject;
using screenstest::Languages;

const std::string kLabel_en = "Emotions restored";

class GameOverScreenTest : public screenstest::ScreensWorld {
protected:
    game::GameOverCanvas* Screen() const { return gm->gameoverCanvas->GetComponent<game::GameOverCanvas>(); }
    std::string Sentence() const { return Screen()->blockProgressText->text(); }
    std::string Bubble() const { return Screen()->chatBubbleText->text(); }
    std::string Counter() const { return Screen()->recoveryCount->text(); }

    // Ends a game the controller's way, after the player reached `level`.
    void EndAt(int level, bool hard = false) {
        if (hard) gm->ToggleHardMode(true);
        StartGame();
        gm->currentMaxLevel = level;
        gm->GameOver();
    }

    int LitIcons() const {
        int lit = 0;
        const auto& row = Screen()->blocks->transform();
        for (int i = 0; i < row.childCount(); ++i) {
            const Color c = row.GetChild(i)->gameObject()->GetComponent<engine::Image>()->color;
            if (c == Color{1, 1, 1, 1}) {
                EXPECT_EQ(i, lit) << "lit icons come first";
                ++lit;
            } else {
                EXPECT_EQ(c, (Color{0, 0, 0, 1})) << "icon " << i;
            }
        }
        return lit;
    }
};

// Every language, level and mode: sentence and bubble as the player reads them.
TEST_F(GameOverScreenTest, SentenceAndBubbleFollowLanguageLevelAndMode) {
    StartGame();
    for (bool hard : {false, true}) {
        gm->isHardMode = hard;
        for (const auto& lang : Languages()) {
            SelectLocale(lang.code);
            for (int level = 0; level < 10; ++level) {
                gm->currentMaxLevel = level;
                Screen()->ActiveGameOverScreen();
                const std::string& prefix = hard ? lang.hardPrefix : lang.normalPrefix;
                EXPECT_EQ(Sentence(), prefix + lang.emotion[size_t(level)] + lang.suffix)
                    << lang.code << " level " << level << " hard " << hard;
                EXPECT_EQ(Bubble(), lang.bubble[size_t(level)]) << lang.code << " level " << level;
            }
        }
    }
}

TEST_F(GameOverScreenTest, LastHeartLostOpensTheScreenWithTheReachedLevel) {
    SelectLocale("en");
    StartGame();
    gm->currentMaxLevel = 2;
    gm->life = 1;
    gm->BlockDrop();
    engine::Ref<GameObject> piece = Piece(0, {12, -12, 0});
    ASSERT_TRUE(RunUntil([&] { return !piece; }, 200));
    ASSERT_TRUE(gm->gameoverCanvas->activeSelf());
    EXPECT_EQ(Sentence(), "Restored watermelon's emotions to Patience.");
    EXPECT_EQ(Bubble(), "Sigh... I'll let it go...");
    EXPECT_EQ(Counter(), kLabel_en + " 3/10");
    EXPECT_EQ(LitIcons(), 3);
    EXPECT_EQ(Screen()->watermelonFace->sprite(), Screen()->watermelonFacese[2]);
    EXPECT_FALSE(Screen()->trueEndTeaser->activeSelf());
}

TEST_F(GameOverScreenTest, NoMergeNamesTheFirstEmotion) {
    SelectLocale("en");
    EndAt(0);
    EXPECT_EQ(Sentence(), "Restored watermelon's emotions to Anxiety.");
    EXPECT_EQ(Counter(), kLabel_en + " 1/10");
    EXPECT_EQ(LitIcons(), 1);
    EXPECT_EQ(Screen()->watermelonFace->sprite(), Screen()->watermelonFacese[0]);
    EXPECT_FALSE(Screen()->trueEndTeaser->activeSelf());
}

TEST_F(GameOverScreenTest, TopLevelInHardModeShowsThePumpkinScreenAndTheTeaser) {
    SelectLocale("en");
    EndAt(9, true);
    ASSERT_EQ(gm->gameoverCanvas.get(), gm->gameoverCanvas_hardMode.get());
    EXPECT_TRUE(gm->gameoverCanvas_hardMode->activeSelf());
    EXPECT_FALSE(gm->gameoverCanvas_normalMode->activeSelf());
    EXPECT_EQ(Sentence(), "Restored pumpkin's emotions to Love.");
    EXPECT_EQ(Counter(), kLabel_en + " 10/10");
    EXPECT_EQ(LitIcons(), 10);
    EXPECT_TRUE(Screen()->trueEndTeaser->activeSelf());
    ASSERT_EQ(Screen()->watermelonFacese.size(), 10u);
    EXPECT_EQ(Screen()->watermelonFace->sprite(), Screen()->watermelonFacese[9]);
    EXPECT_NE(Screen()->watermelonFacese[9], gm->gameoverCanvas_normalMode->GetComponent<game::GameOverCanvas>()
                                                 ->watermelonFacese[9]);
}

TEST_F(GameOverScreenTest, TeaserGoesAgainWhenTheNextGameEndsLower) {
    SelectLocale("en");
    EndAt(9);
    ASSERT_TRUE(Screen()->trueEndTeaser->activeSelf());
    gm->currentMaxLevel = 4;
    Screen()->ActiveGameOverScreen();
    EXPECT_FALSE(Screen()->trueEndTeaser->activeSelf());
    EXPECT_EQ(LitIcons(), 5);
}

TEST_F(GameOverScreenTest, CounterLabelComesFromTheSelectedLocale) {
    const std::pair<const char*, const char*> cases[] = {{"zh-Hans", "已恢复的情感"},
                                                         {"zh-Hant", "已恢復的情感"},
                                                         {"en", "Emotions restored"},
                                                         {"ja", "回復した感情"},
                                                         {"ko", "복구한 감정"}};
    EndAt(4);
    for (const auto& [code, label] : cases) {
        SelectLocale(code);
        Screen()->ActiveGameOverScreen();
        EXPECT_EQ(Counter(), std::string(label) + " 5/10") << code;
    }
}

TEST_F(GameOverScreenTest, LocaleOutsideTheFiveShowsErrorButSetsTheRest) {
    localization::Localization::SetSelectedLocale(std::make_shared<localization::Locale>("de", "Deutsch", 5));
    EndAt(4);
    EXPECT_EQ(Sentence(), "error");
    EXPECT_EQ(Bubble(), "error");
    EXPECT_EQ(LitIcons(), 5);
    EXPECT_EQ(Screen()->watermelonFace->sprite(), Screen()->watermelonFacese[4]);
    const std::string counter = Counter();
    EXPECT_EQ(counter.substr(counter.size() - 5), " 5/10");
}

}  // namespace
