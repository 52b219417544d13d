/*
 * Checks the chart's integer arithmetic without painting: scale mark positions, values and labels,
 * the scale factor, bar rectangles and their normalisation, conversion to pixels, and gradient
 * strip widths and colours. Most cases pin down that fractional results truncate toward zero
 * rather than round or floor. Others cover edge input such as zero divisions, empty ranges, values
 * below the minimum and huge values.
 */
#include "results/ChartGeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

TEST(ChartGeometryTest, ScaleMarksSixtyToHundred)
{
    // A label column 10 wide puts the scale's start at 14; 7.25 pixels per
    // percent makes marks 1 and 3 fall between pixels, which must truncate.
    struct Row {
        int index;
        int x;
        int value;
        const char* text;
    };
    const std::vector<Row> rows{
        {0, 14, 60, "60%"}, {1, 86, 70, "70%"}, {2, 159, 80, "80%"}, {3, 231, 90, "90%"}, {4, 304, 100, "100%"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        // Mark i lies at 14 + i*10*7.25 truncated: mark 1 is 14+72.5 giving 86, mark 3 is 14+217.5
        // giving 231.
        EXPECT_EQ(ChartGeometry::ScaleMarkX(10, 60.0f, 100.0f, 7.25f, row.index, 4), row.x);
        EXPECT_EQ(ChartGeometry::ScaleMarkValue(60.0f, 100.0f, row.index, 4), row.value);
        EXPECT_EQ(ChartGeometry::ScaleMarkText(60.0f, 100.0f, row.index, 4).toStdString(), row.text);
    }
}

// The value is min + i*(max-min)/divisions truncated toward zero: for -10..0 in thirds, mark 1 is
// -6.67 giving -6, not -7 as flooring would.
TEST(ChartGeometryTest, ScaleMarkValuesTruncateTowardZero)
{
    struct Row {
        const char* name;
        float min, max;
        int divisions;
        std::vector<int> values;
    };
    const std::vector<Row> rows{
        {"initial range", 0.0f, 24.0f, 4, {0, 6, 12, 18, 24}},
        {"thirds", 0.0f, 10.0f, 3, {0, 3, 6, 10}},
        {"negative thirds", -10.0f, 0.0f, 3, {-10, -6, -3, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i <= row.divisions; ++i)
            EXPECT_EQ(ChartGeometry::ScaleMarkValue(row.min, row.max, i, row.divisions), row.values[i]) << i;
    }
}

TEST(ChartGeometryTest, NoDivisionsKeepsTheSingleMarkAtTheStart)
{
    // With zero divisions no step is computed and mark 0 stays at the scale's start, 14.
    EXPECT_EQ(ChartGeometry::ScaleMarkX(10, 60.0f, 100.0f, 7.0f, 0, 0), 14);
    EXPECT_EQ(ChartGeometry::ScaleMarkValue(60.0f, 100.0f, 0, 0), 60);
}

TEST(ChartGeometryTest, ScaleFactorLeavesTwentyFourPixelsRight)
{
    // Factor is (width - label column - 24) / range: (318-10-24)/40 = 7.1 and (334-10-24)/24 =
    // 12.5.
    EXPECT_FLOAT_EQ(ChartGeometry::ScaleFactor(318, 10, 60.0f, 100.0f), 7.1f);
    EXPECT_FLOAT_EQ(ChartGeometry::ScaleFactor(334, 10, 0.0f, 24.0f), 12.5f);
    // An empty or inverted range must not divide by zero.
    EXPECT_EQ(ChartGeometry::ScaleFactor(318, 10, 60.0f, 60.0f), 0.0f);
    EXPECT_EQ(ChartGeometry::ScaleFactor(318, 10, 100.0f, 60.0f), 0.0f);
}

// Raw rectangles start 5 right of the label column and 4 inside the row (top 28, bottom 44). Right
// is 14 + (value-60)*7.5 truncated, so 61 gives 21.5 then 21 and 99 gives 306.5 then 306. A value
// at or below the minimum gives a right below left, which NormalizeBar widens to left+2, 17.
TEST(ChartGeometryTest, BarRectangles)
{
    // Label column 10, row from 24 to 48, 7.5 pixels per unit from 60.
    struct Row {
        const char* name;
        int value;
        ChartRect raw;
        ChartRect drawn;
    };
    const std::vector<Row> rows{
        {"at the minimum", 60, {15, 28, 14, 44}, {15, 28, 17, 44}},
        {"below the minimum", 50, {15, 28, -61, 44}, {15, 28, 17, 44}},
        {"one unit", 61, {15, 28, 21, 44}, {15, 28, 21, 44}},
        {"truncated", 99, {15, 28, 306, 44}, {15, 28, 306, 44}},
        {"at the maximum", 100, {15, 28, 314, 44}, {15, 28, 314, 44}},
        {"beyond the maximum", 150, {15, 28, 689, 44}, {15, 28, 689, 44}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ChartRect raw = ChartGeometry::BarRect(10, 24, 24, 60.0f, 7.5f, row.value);
        EXPECT_EQ(raw, row.raw);
        EXPECT_EQ(ChartGeometry::NormalizeBar(raw), row.drawn);
    }
}

TEST(ChartGeometryTest, NormalizeFixesWidthBeforeHeight)
{
    // A flat bar grows upward; one both empty and flat only gets its width.
    EXPECT_EQ(ChartGeometry::NormalizeBar({10, 20, 30, 20}), (ChartRect{10, 18, 30, 20}));
    // Here the width is fixed first, and the zero height is then left as it is.
    EXPECT_EQ(ChartGeometry::NormalizeBar({10, 20, 10, 20}), (ChartRect{10, 20, 12, 20}));
}

// INT_MAX must still yield a far-off but positive-width bar; TruncToPixels maps NaN to 0,
// truncates -2.7 to -2, and keeps huge values large in magnitude with their sign.
TEST(ChartGeometryTest, HugeValuesStayFarOutsideWithoutOverflow)
{
    const ChartRect bar = ChartGeometry::BarRect(10, 24, 24, 60.0f, 7.5f, INT_MAX);
    EXPECT_GT(bar.right, 100000);
    EXPECT_GT(ChartGeometry::NormalizeBar(bar).Width(), 0);
    EXPECT_EQ(ChartGeometry::TruncToPixels(std::nan("")), 0);
    EXPECT_EQ(ChartGeometry::TruncToPixels(-2.7), -2);
    EXPECT_LT(ChartGeometry::TruncToPixels(-1e30), -100000);
    EXPECT_GT(ChartGeometry::TruncToPixels(HUGE_VAL), 100000);
}

TEST(ChartGeometryTest, GradientStripIsA128thAtLeastOnePixel)
{
    // Strip width is width/128 with a minimum of 1: 386/128 = 3, 255/128 = 0 raised to 1.
    const std::vector<std::pair<int, int>> rows{{0, 1}, {1, 1}, {127, 1}, {255, 1}, {256, 2}, {300, 2}, {386, 3}};
    for (const auto& [width, strip] : rows)
        EXPECT_EQ(ChartGeometry::GradientStripWidth(width), strip) << width;
}

// The colour is highlight + (colour - highlight)*step/steps per channel, so step 0 gives the
// highlight and step equal to steps gives the colour. For step 1 of 3, red is 255 - 255/3 = 170.
TEST(ChartGeometryTest, GradientColourMovesFromHighlightToColour)
{
    const QRgb blue = qRgb(0, 52, 160);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(ChartGeometry::GradientColor(blue, white, 3, 3), blue);
    EXPECT_EQ(ChartGeometry::GradientColor(blue, white, 0, 3), white);
    // -203 / 3 truncates to -67 (not -68), -95 / 3 to -31.
    EXPECT_EQ(ChartGeometry::GradientColor(blue, white, 1, 3), qRgb(170, 188, 224));
    // Upward moves truncate as well: 0 + 255 * 1 / 2.
    EXPECT_EQ(ChartGeometry::GradientColor(qRgb(255, 0, 0), qRgb(0, 0, 0), 1, 2), qRgb(127, 0, 0));
}

} // namespace
