/*
 * Ends games at chosen levels and checks what the game over screen then shows: sentence, speech
 * bubble, counter, row of icons, face and teaser. Tests set currentMaxLevel and the mode on the
 * game manager, then either end the game through GameOver or call ActiveGameOverScreen to fill the
 * screen again. Levels count from 0 to 9 while the counter shows level + 1 out of 10. Texts follow
 * the selected locale, both when the screen is filled and when the language changes while it is
 * open.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "ScreensWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/Locale.h"
#include "screens/GameOverCanvas.h"

namespace {

using engine::Color;
using engine::GameObject;

// The English counter label. Tests append the count to it, so level 2 must read "Emotions restored
// 3/10".
const std::string kLabel_en = "Emotions restored";

class GameOverScreenTest : public screenstest::ScreensWorld {
protected:
    // Goes through gm->gameoverCanvas on every call because ToggleHardMode changes which of the
    // two screens that field refers to. A pointer kept from before the toggle could belong to the
    // other mode's screen.
    game::GameOverCanvas* Screen() const { return gm->gameoverCanvas->GetComponent<game::GameOverCanvas>(); }
    std::string Sentence() const { return Screen()->blockProgressText->text(); }
    std::string Bubble() const { return Screen()->chatBubbleText->text(); }
    std::string Counter() const { return Screen()->recoveryCount->text(); }

    // Ends a game the controller's way, after the player reached `level`.
    void EndAt(int level, bool hard = false) {
        // The mode is chosen before the game starts. The level is written after the start, so
        // nothing the start does can overwrite it, and before GameOver, which shows it.
        if (hard) gm->ToggleHardMode(true);
        StartGame();
        gm->currentMaxLevel = level;
        gm->GameOver();
    }

    // Counts the icons drawn in plain white and checks the row on the way: lit icons must form an
    // unbroken run from the left.
    int LitIcons() const {
        int lit = 0;
        const auto& row = Screen()->blocks->transform();
        for (int i = 0; i < row.childCount(); ++i) {
            const Color c = row.GetChild(i)->gameObject()->GetComponent<engine::Image>()->color;
            if (c == Color{1, 1, 1, 1}) {
                // At this point lit is the number of white icons so far, so it must equal the
                // index. With white at 0, 1 and 3, the icon at 3 meets lit == 2 and fails.
                EXPECT_EQ(i, lit) << "lit icons come first";
                ++lit;
            } else {
                // An unlit icon must be opaque black, a silhouette. A half-faded or tinted one
                // fails here instead of just going uncounted.
                EXPECT_EQ(c, (Color{0, 0, 0, 1})) << "icon " << i;
            }
        }
        return lit;
    }
};

// A few cells per language, as the player reads them.
TEST_F(GameOverScreenTest, SentenceAndBubbleReadAsWrittenInEachLanguage) {
    struct Row {
        const char* code;
        int level;
        bool hard;
        const char* sentence;
        const char* bubble;
    };
    // clang-format off
    const Row rows[] = {
        {"zh-Hans", 0, false, "恢复西瓜的情感到不安。", "唉，我好怕别人会笑话我头裂开了.."},
        {"zh-Hans", 5, true, "恢复南瓜的情感到羡慕。", "好羡慕那些头没裂开的西瓜.."},
        {"zh-Hans", 9, false, "恢复西瓜的情感到爱。", "就算是你弄裂了我的头，我也爱你！"},
        {"zh-Hant", 0, false, "恢復西瓜的情感到不安。", "唉，我好怕別人會笑話我頭裂開了.."},
        {"zh-Hant", 5, true, "恢復南瓜的情感到羨慕。", "好羨慕那些頭沒裂開的西瓜.."},
        {"zh-Hant", 9, false, "恢復西瓜的情感到愛。", "就算是你弄裂了我的頭，我也愛你！"},
        {"en", 0, false, "Restored watermelon's emotions to Anxiety.", "Oh man, I'm so worried people will make fun of my cracked head.."},
        {"en", 5, true, "Restored pumpkin's emotions to Envy.", "I envy those watermelons with intact heads.."},
        {"en", 9, false, "Restored watermelon's emotions to Love.", "I love you, even if you cracked my head!"},
        {"ja", 0, false, "スイカの感情を不安まで回復しました。", "頭が割れたってからかわれるんじゃないかと、すごく不安だよ…"},
        {"ja", 5, true, "カボチャの感情を羨ましいまで回復しました。", "頭が割れてないスイカたちが羨ましいなぁ…"},
        {"ja", 9, false, "スイカの感情を愛まで回復しました。", "私の頭を割った君でも、愛してるよ！"},
        {"ko", 0, false, "수박의 감정을 불안까지 복구했습니다.", "누가 머리가 깨졌다고 놀릴까봐 너무 불안해.."},
        {"ko", 5, true, "호박의 감정을 부러움까지 복구했습니다.", "머리 안깨진 수박들이 부럽다.."},
        {"ko", 9, false, "수박의 감정을 사랑까지 복구했습니다.", "내 머리를 깨트린 너라도 사랑해!"},
    };
    // clang-format on
    StartGame();
    // First pass: the language is already selected when the screen is filled. One running game
    // serves all rows, as refilling the screen needs no new game.
    for (const Row& row : rows) {
        SelectLocale(row.code);
        // Only the flag is written, without ToggleHardMode, so gm->gameoverCanvas stays as it was
        // and the same screen object shows both fruits.
        gm->isHardMode = row.hard;
        gm->currentMaxLevel = row.level;
        Screen()->ActiveGameOverScreen();
        EXPECT_EQ(Sentence(), row.sentence) << row.code << " level " << row.level << " hard " << row.hard;
        EXPECT_EQ(Bubble(), row.bubble) << row.code << " level " << row.level;
    }
    // The same cells when the language changes to the row's while the screen is open.
    for (const Row& row : rows) {
        // Fills the screen in a different language first, so that selecting the row's own is a
        // real change. English rows start from Korean, all others from English.
        SelectLocale(std::string(row.code) == "en" ? "ko" : "en");
        gm->isHardMode = row.hard;
        gm->currentMaxLevel = row.level;
        Screen()->ActiveGameOverScreen();
        // The screen is not filled again after this. The new texts must come from its reaction to
        // the language change alone.
        SelectLocale(row.code);
        EXPECT_EQ(Sentence(), row.sentence) << "changed to " << row.code << " level " << row.level;
        EXPECT_EQ(Bubble(), row.bubble) << "changed to " << row.code << " level " << row.level;
    }
}

// Every language x level x mode cell: present, and told apart from its neighbours.
TEST_F(GameOverScreenTest, EveryCellIsWrittenAndDiffersFromItsNeighbours) {
    const std::array<std::string, 5> codes = {"zh-Hans", "zh-Hant", "en", "ja", "ko"};
    // The one bubble both Chinese scripts write with the same characters.
    auto sharedBubble = [](size_t a, size_t b, int level) { return a == 0 && b == 1 && level == 2; };
    struct Cell {
        std::string sentence, bubble;
    };
    // Indexed by mode, language and level, 100 cells in all. They are collected first because the
    // checks compare cells across languages and modes.
    Cell cells[2][5][10];
    StartGame();
    for (int hard = 0; hard < 2; ++hard) {
        gm->isHardMode = hard == 1;
        for (size_t c = 0; c < codes.size(); ++c) {
            SelectLocale(codes[c]);
            for (int level = 0; level < 10; ++level) {
                gm->currentMaxLevel = level;
                Screen()->ActiveGameOverScreen();
                cells[hard][c][level] = {Sentence(), Bubble()};
            }
        }
    }
    for (int hard = 0; hard < 2; ++hard)
        for (size_t c = 0; c < codes.size(); ++c)
            for (int level = 0; level < 10; ++level) {
                const Cell& cell = cells[hard][c][level];
                const std::string where =
                    codes[c] + " level " + std::to_string(level) + " hard " + std::to_string(hard);
                for (const std::string* text : {&cell.sentence, &cell.bubble}) {
                    EXPECT_FALSE(text->empty()) << where;
                    // "error" is what the screen shows for a language it has no texts for, so a
                    // cell holding it counts as missing although it is not empty.
                    EXPECT_NE(*text, "error") << where;
                }
                // Starting above the current level compares each pair once: 45 pairs for ten
                // levels.
                for (int other = level + 1; other < 10; ++other) {
                    EXPECT_NE(cell.sentence, cells[hard][c][other].sentence)
                        << where << " vs level " << other;
                    EXPECT_NE(cell.bubble, cells[hard][c][other].bubble) << where << " vs level " << other;
                }
                // The same level in the later languages only, so each pair of languages is also
                // compared once.
                for (size_t d = c + 1; d < codes.size(); ++d) {
                    EXPECT_NE(cell.sentence, cells[hard][d][level].sentence) << where << " vs " << codes[d];
                    if (!sharedBubble(c, d, level)) {
                        EXPECT_NE(cell.bubble, cells[hard][d][level].bubble) << where << " vs " << codes[d];
                    }
                }
            }
    // The mode names the fruit in the sentence; the bubble is the same in both modes.
    for (size_t c = 0; c < codes.size(); ++c)
        for (int level = 0; level < 10; ++level) {
            EXPECT_NE(cells[0][c][level].sentence, cells[1][c][level].sentence)
                << codes[c] << " level " << level;
            EXPECT_EQ(cells[0][c][level].bubble, cells[1][c][level].bubble) << codes[c] << " level " << level;
        }
    // Fails once the two Chinese bubbles at level 2 differ, which is the moment to remove
    // sharedBubble.
    EXPECT_EQ(cells[0][0][2].bubble, cells[0][1][2].bubble) << "the exemption above is still needed";
}

TEST_F(GameOverScreenTest, LastHeartLostOpensTheScreenWithTheReachedLevel) {
    SelectLocale("en");
    StartGame();
    gm->currentMaxLevel = 2;
    // With one heart left, a single lost piece must end the game, so the screen opens through play
    // and not by a direct call to GameOver.
    gm->life = 1;
    gm->BlockDrop();
    engine::Ref<GameObject> piece = Piece(0, {12, -12, 0});
    // The Ref turns null when the piece is destroyed, which is how the test knows that it was
    // lost.
    ASSERT_TRUE(RunUntil([&] { return !piece; }, 200));
    ASSERT_TRUE(gm->gameoverCanvas->activeSelf());
    EXPECT_EQ(Sentence(), "Restored watermelon's emotions to Patience.");
    EXPECT_EQ(Bubble(), "Sigh... I'll let it go...");
    // Level 2 is the third emotion: 3/10, three lit icons, and the face at index 2.
    EXPECT_EQ(Counter(), kLabel_en + " 3/10");
    EXPECT_EQ(LitIcons(), 3);
    EXPECT_EQ(Screen()->watermelonFace->sprite(), Screen()->watermelonFacese[2]);
    EXPECT_FALSE(Screen()->trueEndTeaser->activeSelf());
}

TEST_F(GameOverScreenTest, NoMergeNamesTheFirstEmotion) {
    SelectLocale("en");
    // Level 0 is a game without a merge. It still counts as one emotion, so neither the counter
    // nor the row starts at zero.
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
    // Must hold before the checks below, since Screen() reads through gameoverCanvas and would
    // otherwise describe the normal screen.
    ASSERT_EQ(gm->gameoverCanvas.get(), gm->gameoverCanvas_hardMode.get());
    EXPECT_TRUE(gm->gameoverCanvas_hardMode->activeSelf());
    EXPECT_FALSE(gm->gameoverCanvas_normalMode->activeSelf());
    EXPECT_EQ(Sentence(), "Restored pumpkin's emotions to Love.");
    EXPECT_EQ(Counter(), kLabel_en + " 10/10");
    EXPECT_EQ(LitIcons(), 10);
    EXPECT_TRUE(Screen()->trueEndTeaser->activeSelf());
    // Stops the test here if there are fewer than ten faces, because index 9 is read next.
    ASSERT_EQ(Screen()->watermelonFacese.size(), 10u);
    EXPECT_EQ(Screen()->watermelonFace->sprite(), Screen()->watermelonFacese[9]);
    // The two modes carry their own face art, so the top faces must be different sprites.
    EXPECT_NE(Screen()->watermelonFacese[9], gm->gameoverCanvas_normalMode->GetComponent<game::GameOverCanvas>()
                                                 ->watermelonFacese[9]);
}

TEST_F(GameOverScreenTest, TeaserGoesAgainWhenTheNextGameEndsLower) {
    SelectLocale("en");
    EndAt(9);
    ASSERT_TRUE(Screen()->trueEndTeaser->activeSelf());
    // Refills the same screen with a lower level, without a new game. The teaser must be switched
    // off and icons 5 to 9 darkened again, not merely left from the last fill.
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
    // One game ended at level 4 serves every case, so the count stays 5/10 and only the label
    // changes.
    EndAt(4);
    for (const auto& [code, label] : cases) {
        SelectLocale(code);
        Screen()->ActiveGameOverScreen();
        EXPECT_EQ(Counter(), std::string(label) + " 5/10") << code;
    }
    // While the screen stays open, each change of language relabels the counter.
    for (const auto& [code, label] : cases) {
        SelectLocale(code);
        EXPECT_EQ(Counter(), std::string(label) + " 5/10") << "changed to " << code;
    }
}

TEST_F(GameOverScreenTest, LocaleOutsideTheFiveShowsErrorButSetsTheRest) {
    // A locale built here and selected directly, with a code for which the screen has no texts.
    localization::Localization::SetSelectedLocale(std::make_shared<localization::Locale>("de", "Deutsch", 5));
    EndAt(4);
    EXPECT_EQ(Sentence(), "error");
    EXPECT_EQ(Bubble(), "error");
    EXPECT_EQ(LitIcons(), 5);
    EXPECT_EQ(Screen()->watermelonFace->sprite(), Screen()->watermelonFacese[4]);
    const std::string counter = Counter();
    // Only the last five characters, " 5/10", are checked; the label for such a locale is left
    // open.
    EXPECT_EQ(counter.substr(counter.size() - 5), " 5/10");
}

}  // namespace
