/*
 * Pixel-level tests of CChartWnd, a horizontal bar chart with a label column, a scale row of
 * percent texts, and grid lines at the scale marks. Rendered images are compared against the
 * colour constants in ChartPixels. The ResultChart fixture builds the chart as the result dialog
 * does: resize to 318x54, SetRange, AddItem, RecalcLayout, then RenderImage. Layout queries such
 * as TopMargin, ScaleMarkX and BarRect are only meaningful after RecalcLayout. Other tests cover
 * the font, range validation, label-column sizing and row height.
 */
#include "results/CChartWnd.h"

#include "ChartPixels.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QRegion>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace ChartPixels;

// Counts a pixel as text when all three channels are below 128, which also catches anti-aliased
// edges of the scale text.
bool IsDark(QRgb c)
{
    return qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128;
}

/// The chart as the result dialog sets it up, at the size it has there.
class ResultChart : public ::testing::Test {
protected:
    void SetUpChart(int value, QSize size = QSize(318, 54))
    {
        m_chart.resize(size);
        // 60 to 100 in 4 divisions puts marks every 10 percent, at 60, 70, 80, 90 and 100.
        ASSERT_TRUE(m_chart.SetRange(60.0f, 100.0f, 4));
        m_chart.AddItem(QStringLiteral("  "), value, kBlue);
        ASSERT_TRUE(m_chart.RecalcLayout());
        m_image = m_chart.RenderImage();
    }
    /// Middle pixel row of the first bar.
    int BarRow() const { return m_chart.TopMargin() + m_chart.RowHeight() / 2; }

    CChartWnd m_chart;
    QImage m_image;
};

TEST(CChartWndTest, FontIsLightArialInFourteenPixelCells)
{
    const QFont font = CChartWnd().ChartFont();
    const QString family = QFontInfo(font).family();
    // Liberation Sans and Arimo are metric-compatible with Arial, so a system without Arial still
    // passes.
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans" || family == "Arimo") << family.toStdString();
    EXPECT_EQ(QFontMetrics(font).height(), 14);
    EXPECT_EQ(font.weight(), QFont::Light);
}

TEST(CChartWndTest, SetRangeRefusesAnEmptyOrInvertedRangeButKeepsTheBounds)
{
    CChartWnd chart;
    EXPECT_TRUE(chart.SetRange(60.0f, 100.0f, 5));
    EXPECT_EQ(chart.Divisions(), 5);
    // An inverted range returns false and keeps the old division count, yet the given bounds are
    // stored as they are.
    EXPECT_FALSE(chart.SetRange(100.0f, 60.0f, 8));
    EXPECT_EQ(chart.Divisions(), 5);
    EXPECT_EQ(chart.Min(), 100.0f);
    EXPECT_EQ(chart.Max(), 60.0f);
    // Equal bounds count as an empty range and are also refused.
    EXPECT_FALSE(chart.SetRange(7.0f, 7.0f, 2));
    EXPECT_EQ(chart.Divisions(), 5);
}

TEST(CChartWndTest, LongestLabelCountsCharactersAndKeepsTheEarliest)
{
    struct Row {
        const char* name;
        std::vector<QString> labels;
        int longest;
    };
    // LongestLabel compares character counts, not pixel widths, and a tie keeps the earlier label.
    // "iii" therefore wins over a later "WWW" although it is narrower, and the label column is
    // then sized to that label's advance plus 4.
    const std::vector<Row> rows{
        {"first is longer", {"abc", "ab"}, 0},
        {"second is longer", {"ab", "abc"}, 1},
        {"equal lengths, narrow first", {"iii", "WWW"}, 0},
        {"equal lengths, wide first", {"WWW", "iii"}, 0},
        {"later longer one wins", {"a", "bb", "bb", "ccc"}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CChartWnd chart;
        chart.resize(300, 80);
        for (const QString& label : row.labels)
            chart.AddItem(label, 10, kBlue);
        EXPECT_EQ(chart.LongestLabel(), row.longest);
        chart.RecalcLayout();
        // The column is sized in the window's font for that label, whatever
        // the other labels measure.
        EXPECT_EQ(chart.LabelWidth(), QFontMetrics(chart.font()).horizontalAdvance(row.labels[row.longest]) + 4);
    }
}

TEST(CChartWndTest, RecalcLayoutWithoutItemsChangesNothing)
{
    CChartWnd chart;
    chart.resize(300, 80);
    // With no items, layout succeeds and leaves the defaults: a 60-pixel label column, 24-pixel
    // rows and a scale factor of 1.
    EXPECT_TRUE(chart.RecalcLayout());
    EXPECT_EQ(chart.LabelWidth(), 60);
    EXPECT_EQ(chart.RowHeight(), 24);
    EXPECT_EQ(chart.ScaleX(), 1.0f);
}

TEST(CChartWndTest, RecalcLayoutRaisesTheRowHeightForATallFont)
{
    CChartWnd chart;
    QFont big = chart.font();
    big.setPixelSize(40);
    chart.setFont(big);
    chart.resize(300, 120);
    chart.AddItem(QStringLiteral("Label"), 10, kBlue);
    chart.RecalcLayout();
    // The row height follows the font's line height once that exceeds the default of 24.
    EXPECT_EQ(chart.RowHeight(), QFontMetrics(big).height());
    EXPECT_GT(chart.RowHeight(), 24);
}

TEST(CChartWndTest, WithoutItemsOnlyTheBackgroundIsPainted)
{
    CChartWnd chart;
    chart.resize(120, 40);
    chart.SetRange(60.0f, 100.0f, 4);
    const QImage image = chart.RenderImage();
    // With no items, neither the grid nor the scale texts are drawn, even with a range set.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(Pixel(image, x, y), kBackground) << x << ',' << y;
}

TEST_F(ResultChart, GridLinesStandAtTheScaleMarks)
{
    SetUpChart(73);
    // The grid spans from 4 pixels above TopMargin to the image's second-to-last row. Both end
    // rows are checked, and the rows just outside them must be background.
    const int top = m_chart.TopMargin() - 4;
    const int lastRow = m_image.height() - 2;
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const int x = m_chart.ScaleMarkX(i);
        // Below the bar's row, where nothing covers the grid.
        for (int y : {top, lastRow}) {
            // Each grid line is green, white at the mark, green, and then a grey-170 shadow two
            // pixels to the right.
            EXPECT_EQ(Pixel(m_image, x - 1, y), kGreen) << y;
            EXPECT_EQ(Pixel(m_image, x, y), kWhite) << y;
            EXPECT_EQ(Pixel(m_image, x + 1, y), kGreen) << y;
            EXPECT_EQ(Pixel(m_image, x + 2, y), kGrey170) << y;
        }
        EXPECT_EQ(Pixel(m_image, x, top - 1), kBackground);
        EXPECT_EQ(Pixel(m_image, x, lastRow + 1), kBackground);
    }
    // The 60 percent mark sits 4 pixels right of the label column.
    EXPECT_EQ(m_chart.ScaleMarkX(0), m_chart.LabelWidth() + 4);
    // The maximum stands about 20 pixels short of the right edge.
    EXPECT_NEAR(m_chart.ScaleMarkX(4), m_image.width() - 20, 1);
}

TEST_F(ResultChart, ScaleTextsHangCentredAboveTheirMarks)
{
    SetUpChart(73);
    const QFontMetrics metrics(m_chart.ChartFont());
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // Text pixels are searched within 30 pixels of the mark plus two, above the grid's top
        // row.
        const int centre = m_chart.ScaleMarkX(i) + 2;
        int left = INT_MAX;
        int right = INT_MIN;
        int bottom = INT_MIN;
        for (int y = 0; y < m_chart.TopMargin() - 4; ++y)
            for (int x = std::max(0, centre - 30); x < std::min(m_image.width(), centre + 30); ++x)
                if (IsDark(Pixel(m_image, x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        ASSERT_LE(left, right) << "no text at the mark";
        // Mark i reads 60 + 10*i percent, so mark 2 expects "80%".
        const QString text = QString::number(60 + 10 * i) + '%';
        EXPECT_NEAR((left + right) / 2.0, centre, 2.0);
        EXPECT_NEAR(right - left + 1, metrics.horizontalAdvance(text), 3);
        // All text pixels must lie within the first 16 rows, a 14-pixel font cell starting at row
        // 2.
        EXPECT_LT(bottom, 2 + 14);
    }
}

TEST_F(ResultChart, BarAtTheMinimumIsATwoPixelStub)
{
    SetUpChart(60);
    // The bar starts one pixel right of the 60 percent mark. At the minimum it is two blue pixels
    // followed by its shadow.
    const int left = m_chart.LabelWidth() + 5;
    const int y = BarRow();
    EXPECT_EQ(Pixel(m_image, left, y), kBlue);
    EXPECT_EQ(Pixel(m_image, left + 1, y), kBlue);
    EXPECT_EQ(Pixel(m_image, left + 2, y), kGrey170);
    // Nothing of the bar right of its shadow: the 70% line's flank is next.
    for (int x = left + 5; x < m_chart.ScaleMarkX(1) - 1; ++x)
        EXPECT_EQ(Pixel(m_image, x, y), kBackground) << x;
}

TEST_F(ResultChart, BarBeyondTheMaximumIsCutAtTheEdge)
{
    // 150 is beyond the 100 maximum, so the bar runs to the last column instead of stopping at the
    // top mark.
    SetUpChart(150);
    const int y = BarRow();
    const QRgb edge = Pixel(m_image, m_image.width() - 1, y);
    EXPECT_NE(edge, kBackground);
    EXPECT_GT(qBlue(edge), qRed(edge));
    // The bar covers the 100% line in its row.
    EXPECT_NE(Pixel(m_image, m_chart.ScaleMarkX(4), y), kWhite);
}

TEST_F(ResultChart, BarEndsAtItsTruncatedValue)
{
    SetUpChart(99);
    const ChartRect bar = m_chart.BarRect(0);
    const int y = BarRow();
    // BarRect's right edge is exclusive: the last blue pixel is at right - 1 and the shadow starts
    // at right. A value of 99 still ends before the 100 percent mark.
    EXPECT_EQ(Pixel(m_image, bar.right - 1, y), kBlue);
    EXPECT_EQ(Pixel(m_image, bar.right, y), kGrey170);
    EXPECT_LT(bar.right, m_chart.ScaleMarkX(4));
}

TEST_F(ResultChart, PaintingAPartDrawsTheSamePixelsAsRendering)
{
    SetUpChart(85);
    // A paint of a part goes through the off-screen buffer at an offset; it
    // must land exactly where a full rendering puts the chart.
    const QRect part(57, 11, 140, 30);
    // The black fill marks pixels the partial render does not touch, so (0, 0), which lies outside
    // the region, must stay black.
    QImage painted(m_chart.size(), QImage::Format_RGB32);
    painted.fill(Qt::black);
    // The target offset equals the region's top-left, so widget pixel (x, y) lands at image pixel
    // (x, y) and can be compared directly with the full rendering.
    m_chart.render(&painted, part.topLeft(), QRegion(part));
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            ASSERT_EQ(Pixel(painted, x, y), Pixel(m_image, x, y)) << x << ',' << y;
    EXPECT_EQ(Pixel(painted, 0, 0), qRgb(0, 0, 0));
}

} // namespace
