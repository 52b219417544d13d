/*
 * Draws chart primitives onto a small RGB32 image that starts filled with a marker colour, then
 * checks single pixels against the colours ChartPixels and ChartGeometry predict. Each test paints
 * through the Draw helper and then reads pixels back with Pixel, which forces them opaque. Any
 * pixel that still holds kPaper was left unpainted, so overspill past a rectangle or line shows up
 * as a wrong colour. Gradient fills, shaded bars with their outline and shadow, and the 3D line
 * are covered.
 */
#include "results/ChartDrawing.h"

#include "ChartPixels.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace ChartPixels;

// Differs from each colour ChartPixels defines, so a pixel equal to it is one no drawing step
// touched.
const QRgb kPaper = qRgb(1, 2, 3);

/// A blank image of a colour no drawing step uses, drawn on by `draw`.
QImage Draw(int width, int height, const std::function<void(QPainter&)>& draw)
{
    // RGB32 has no alpha to compare; Pixel adds full alpha on reading, so expected values built
    // with qRgb match.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// GradientStripWidth(386) is 3, so the fill is 128 strips of 3 pixels, covering 384 pixels, and 2
// pixels stay at kPaper on the side where the gradient ends.
TEST(ChartDrawingTest, GradientStripsAndUnpaintedRemainder)
{
    // 386 pixels: strips of 3, 128 of them, 2 pixels left over at the far end.
    struct Row {
        const char* name;
        bool mirrored;
        int firstPainted, lastPainted;
    };
    // Plain fills x 10..393 and leaves 394..395; mirrored starts from the right edge, fills
    // 12..395 and leaves 10..11.
    const std::vector<Row> rows{{"plain", false, 10, 393}, {"mirrored", true, 12, 395}};
    // Fields are left, top, right, bottom with right and bottom exclusive: x 10..395 and y 1..3
    // lie inside.
    const ChartRect rect{10, 1, 396, 4};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage image = Draw(400, 5, [&](QPainter& p) {
            ChartDrawing::FillGradient(p, rect, kBlue, kWhite, row.mirrored);
        });
        for (int x = 0; x < 400; ++x) {
            const bool painted = x >= row.firstPainted && x <= row.lastPainted;
            if (!painted) {
                EXPECT_EQ(Pixel(image, x, 2), kPaper) << x;
                continue;
            }
            // Strip number counted from the edge the gradient starts at. Plain x=10 gives k=1
            // (step 3); x=393 gives 383/3+1=128 (step 384). Mirrored x=395 gives
            // (396-395-1)/3+1=1; x=12 gives 383/3+1=128.
            const int k = row.mirrored ? (rect.right - x - 1) / 3 + 1 : (x - rect.left) / 3 + 1;
            const QRgb expected = ChartGeometry::GradientColor(kBlue, kWhite, 3 * k, 386);
            // ASSERT on the middle row stops the loop at the first wrong pixel rather than
            // flooding the output for every later x.
            ASSERT_EQ(Pixel(image, x, 2), expected) << x;
            EXPECT_EQ(Pixel(image, x, 1), expected) << x;
            EXPECT_EQ(Pixel(image, x, 3), expected) << x;
            // Rows 0 and 4 lie just outside top 1 and exclusive bottom 4, so the fill must not
            // spill vertically.
            EXPECT_EQ(Pixel(image, x, 0), kPaper) << x;
            EXPECT_EQ(Pixel(image, x, 4), kPaper) << x;
        }
        // The colour itself is reached at the far end of the painted strips.
        EXPECT_EQ(Pixel(image, row.mirrored ? 12 : 393, 2), ChartGeometry::GradientColor(kBlue, kWhite, 384, 386));
    }
}

// Covers a zero width (right equal to left) and an inverted one (right 5 below left 10); neither
// may paint a pixel.
TEST(ChartDrawingTest, GradientOfNoWidthPaintsNothing)
{
    for (int right : {10, 5}) {
        const QImage image = Draw(20, 5, [&](QPainter& p) {
            ChartDrawing::FillGradient(p, {10, 0, right, 5}, kBlue, kWhite, false);
        });
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(Pixel(image, x, 2), kPaper) << right << ' ' << x;
    }
}

// The mirrored third spans x 20..119 and the plain part 120..319, both with 1-pixel strips. x=119
// is step (120-119-1)+1=1 of 100 and x=120 is step 1 of 200, so the lightest colour sits at the
// seam. The outline pixels at the edges are dark, so they cannot win the brightness search.
TEST(ChartDrawingTest, ShadedBarShinesAtOneThird)
{
    // 300 pixels: a mirrored part of 100 and a plain one of 200.
    ChartRect bar{20, 10, 320, 26};
    const QImage image = Draw(340, 40, [&](QPainter& p) { ChartDrawing::DrawShadedBar(p, bar, kBlue, kWhite); });
    const int y = 18;
    int brightest = -1;
    int best = -1;
    for (int x = bar.left; x < bar.right; ++x) {
        const QRgb c = Pixel(image, x, y);
        const int sum = qRed(c) + qGreen(c) + qBlue(c);
        if (sum > best) {
            best = sum;
            brightest = x;
        }
    }
    EXPECT_TRUE(brightest == 119 || brightest == 120) << brightest;
    EXPECT_EQ(Pixel(image, 119, y), ChartGeometry::GradientColor(kBlue, kWhite, 1, 100));
    EXPECT_EQ(Pixel(image, 120, y), ChartGeometry::GradientColor(kBlue, kWhite, 1, 200));
    EXPECT_EQ(Pixel(image, 21, y), ChartGeometry::GradientColor(kBlue, kWhite, 99, 100));
    EXPECT_EQ(Pixel(image, 317, y), ChartGeometry::GradientColor(kBlue, kWhite, 198, 200));
}

// The outline is two pixels wide, one outside and one inside each edge (x 19..20 and 58..59, y 9
// and 25). The shadow is one grey170 pixel next to the bar, then two grey190 pixels. It begins at
// the bar's left edge and, on the right, one pixel below the top.
TEST(ChartDrawingTest, ShadedBarOutlineAndShadow)
{
    ChartRect bar{20, 10, 60, 26};
    const QImage image = Draw(80, 40, [&](QPainter& p) { ChartDrawing::DrawShadedBar(p, bar, kBlue, kWhite); });
    struct Row {
        const char* name;
        int x, y;
        QRgb colour;
    };
    const std::vector<Row> rows{
        {"outline left", 19, 18, kBlue},       {"outline left inner", 20, 18, kBlue},
        {"outline right", 59, 18, kBlue},      {"outline right inner", 58, 18, kBlue},
        {"outline top", 40, 9, kBlue},         {"outline bottom", 40, 25, kBlue},
        {"outline corner", 19, 9, kBlue},      {"outline far corner", 59, 25, kBlue},
        {"left of the bar", 18, 18, kPaper},   {"above the bar", 40, 8, kPaper},
        {"shadow below", 40, 26, kGrey170},    {"soft shadow below", 40, 27, kGrey190},
        {"soft shadow edge", 40, 28, kGrey190}, {"below the shadow", 40, 29, kPaper},
        {"shadow right", 60, 18, kGrey170},    {"soft shadow right", 61, 18, kGrey190},
        {"soft shadow right edge", 62, 18, kGrey190}, {"right of the shadow", 63, 18, kPaper},
        {"shadow starts at the bar", 20, 26, kGrey170}, {"no shadow left of it", 19, 26, kPaper},
        {"soft shadow one lower", 62, 10, kPaper},      {"soft shadow top", 62, 11, kGrey190},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Pixel(image, row.x, row.y), row.colour);
    }
}

// The bar is passed by reference and widened in place from right 14 to 17, two pixels from left
// 15. The outline then covers 14..16, and the shadow 17 and soft shadow 18..19 follow it.
TEST(ChartDrawingTest, ShadedBarOfNoWidthIsTwoPixelsAndNormalisesTheCallersRect)
{
    ChartRect bar{15, 28, 14, 44};
    const QImage image = Draw(30, 50, [&](QPainter& p) { ChartDrawing::DrawShadedBar(p, bar, kBlue, kWhite); });
    EXPECT_EQ(bar, (ChartRect{15, 28, 17, 44}));
    const int y = 36;
    EXPECT_EQ(Pixel(image, 13, y), kPaper);
    for (int x : {14, 15, 16})
        EXPECT_EQ(Pixel(image, x, y), kBlue) << x;
    EXPECT_EQ(Pixel(image, 17, y), kGrey170);
    EXPECT_EQ(Pixel(image, 18, y), kGrey190);
    EXPECT_EQ(Pixel(image, 19, y), kGrey190);
    EXPECT_EQ(Pixel(image, 20, y), kPaper);
}

// Only whether step has a non-zero x is read; it marks a vertical line whose across offsets run
// along x. Each case expects green at -1, white at 0, green at +1 and a grey170 shade at +2. The
// painted span runs from the start point and stops one pixel short of the end point: "up" from 20
// to 2 covers 3..20.
TEST(ChartDrawingTest, ThreeDLineLeavesOutItsEndPoint)
{
    struct Row {
        const char* name;
        QPoint from, to;
        QPoint step;       // across the line
        int firstAlong, lastAlong;
    };
    const std::vector<Row> rows{
        {"down", {10, 2}, {10, 20}, {1, 0}, 2, 19},
        {"up", {10, 20}, {10, 2}, {1, 0}, 3, 20},
        {"right", {2, 10}, {20, 10}, {0, 1}, 2, 19},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage image = Draw(30, 30, [&](QPainter& p) { ChartDrawing::Draw3DLine(p, row.from, row.to, kGreen); });
        const bool vertical = row.step.x() != 0;
        const int across = vertical ? row.from.x() : row.from.y();
        auto at = [&](int along, int offset) {
            return vertical ? Pixel(image, across + offset, along) : Pixel(image, along, across + offset);
        };
        for (int along = 0; along < 30; ++along) {
            const bool on = along >= row.firstAlong && along <= row.lastAlong;
            EXPECT_EQ(at(along, -2), kPaper) << along;
            EXPECT_EQ(at(along, -1), on ? kGreen : kPaper) << along;
            EXPECT_EQ(at(along, 0), on ? kWhite : kPaper) << along;
            EXPECT_EQ(at(along, 1), on ? kGreen : kPaper) << along;
            EXPECT_EQ(at(along, 2), on ? kGrey170 : kPaper) << along;
            EXPECT_EQ(at(along, 3), kPaper) << along;
        }
    }
}

} // namespace
