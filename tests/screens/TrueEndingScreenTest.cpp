/*
 * Checks that the ending screens of normal and hard mode both play a sound through the effect
 * source that the shared screens world counts.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "screens/TrueEndingScreen.h"

namespace {

class TrueEndingScreenTest : public screenstest::ScreensWorld {};

TEST_F(TrueEndingScreenTest, EachModesScreenPlaysItsEffectsOnTheEffectSource) {
    for (auto* screen : {gm->trueEndigScreen_normalMode.get(), gm->trueEndigScreen_hardMode.get()}) {
        ASSERT_NE(screen, nullptr);
        auto* ending = screen->GetComponent<game::TrueEndingScreen>();
        ASSERT_NE(ending, nullptr) << screen->name();
        // Compared as a difference, since the second screen starts with the first one's play
        // already counted.
        const int before = Played("confetti");
        ending->PlayEffectSound(sound->confetti);
        EXPECT_EQ(Played("confetti"), before + 1) << screen->name();
    }
}

}  // namespace
