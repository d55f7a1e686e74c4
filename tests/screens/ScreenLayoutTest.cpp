// The screen layout's arithmetic: where the field, the side columns and the safe area fall
// for a screen shape, and how far a panel is scaled to fit.
#include <gtest/gtest.h>

#include "screens/PanelFit.h"
#include "screens/ScreenLayout.h"

namespace {

using engine::Rect;
using game::ScreenLayout;

ScreenLayout LayoutOf(float w, float h, engine::SafeInsets insets = {}) {
    const Rect screen(0, 0, w, h);
    return ScreenLayout::For(screen, screen, insets, ScreenLayout::kMinColumnWidth, ScreenLayout::kMaxColumnWidth);
}

TEST(ScreenLayoutTest, TheFieldIsTheMiddle916AndTheHudTakesColumnsOnlyWhenBothAreWideEnough) {
    struct Case {
        float w, h;           // canvas units
        Rect field;
        bool columns;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}, false},       // the reference portrait
        {1080, 2400, {0, 240, 1080, 1920}, false},     // a taller phone: room above and below
        {1080, 1440, {135, 0, 810, 1440}, false},      // a 3:4 tablet: columns of 135
        {1920, 1080, {656.25f, 0, 607.5f, 1080}, true},  // 16:9: columns of 656
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const ScreenLayout l = LayoutOf(c.w, c.h);
        EXPECT_NEAR(l.field.x, c.field.x, 0.01f);
        EXPECT_NEAR(l.field.y, c.field.y, 0.01f);
        EXPECT_NEAR(l.field.width, c.field.width, 0.01f);
        EXPECT_NEAR(l.field.height, c.field.height, 0.01f);
        EXPECT_EQ(l.sideColumns, c.columns);
        if (c.columns) {
            EXPECT_FLOAT_EQ(l.left.xMax(), l.field.xMin());
            EXPECT_FLOAT_EQ(l.right.xMin(), l.field.xMax());
            EXPECT_FLOAT_EQ(l.middle.width, l.field.width);
        } else {
            EXPECT_EQ(l.left, l.safe);
            EXPECT_EQ(l.right, l.safe);
        }
    }
}

TEST(ScreenLayoutTest, AnUltraWideScreenKeepsTheColumnsNextToTheField) {
    const ScreenLayout l = LayoutOf(2560, 1080);  // 21:9
    ASSERT_TRUE(l.sideColumns);
    EXPECT_FLOAT_EQ(l.left.width, ScreenLayout::kMaxColumnWidth);
    EXPECT_FLOAT_EQ(l.right.width, ScreenLayout::kMaxColumnWidth);
    EXPECT_FLOAT_EQ(l.left.xMax(), l.field.xMin());
}

TEST(ScreenLayoutTest, ReportedInsetsShrinkTheSafeAreaAndTheColumns) {
    const ScreenLayout l = LayoutOf(1920, 1080, {.left = 100, .right = 0, .top = 40, .bottom = 0});
    EXPECT_EQ(l.safe, Rect::MinMax(100, 0, 1920, 1040));
    EXPECT_FLOAT_EQ(l.left.xMin(), 100);
    EXPECT_FLOAT_EQ(l.left.yMax(), 1040);
    // Too much covered leaves a column too narrow: the HUD goes back over the screen's edges.
    EXPECT_FALSE(LayoutOf(1920, 1080, {.left = 300}).sideColumns);
}

TEST(ScreenLayoutTest, APanelScalesDownToFitWithItsMarginAndNeverUp) {
    const Rect screen(0, 0, 1920, 1080);
    // The settings panel (920 x 1420) in the middle of a 1080-high canvas.
    EXPECT_NEAR(game::PanelFit::FitScale(screen, {960, 540}, {920, 1420}, 24), (1080 - 48) / 1420.0f, 1e-4f);
    EXPECT_FLOAT_EQ(game::PanelFit::FitScale(screen, {960, 540}, {760, 700}, 24), 1.0f);
    // Off the middle, the nearer edge decides.
    EXPECT_NEAR(game::PanelFit::FitScale(screen, {960, 800}, {760, 700}, 24), (1080 - 24 - 800) / 350.0f, 1e-4f);
}

}  // namespace
