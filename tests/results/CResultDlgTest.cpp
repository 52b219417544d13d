/*
 * Tests the compression result dialog. ShowCompressionResult blocks in a modal loop, so
 * WhenModalOpens queues a zero-delay timer that inspects the active modal widget and then rejects
 * it. ShowAndInspect copies what the dialog shows into a Shown value before it closes, and the
 * tests check the count and percent texts, the chart's range, colour, truncated value and
 * geometry. Other tests check locale-independent formatting, bars below and above the scale, and
 * that the Details button opens a new CDetailsDlg each time.
 */
#include "results/CResultDlg.h"

#include "results/CChartWnd.h"
#include "results/CDetailsDlg.h"
#include "results/ResultPresenter.h"

#include "ChartPixels.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

/// Runs `inspect` on the modal dialog that is about to open, then closes it
/// (a zero-delay timer fires once the dialog's own event loop runs).
void WhenModalOpens(std::function<void(QWidget*)> inspect)
{
    // The timer has no context object. It fires in the next running event loop, which is the modal
    // dialog's own loop once it opens.
    QTimer::singleShot(0, [inspect = std::move(inspect)] {
        QWidget* modal = QApplication::activeModalWidget();
        inspect(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}

// Holds what the dialog showed, copied while it is open. A chartValue of -1 means the chart did
// not hold exactly one item.
struct Shown {
    bool opened = false;
    QString count;
    QString percent;
    int chartValue = -1;
    float chartMin = 0, chartMax = 0;
    int divisions = 0;
    QRgb colour = 0;
    QString label;
    QRect chartGeometry;
    QRect chartTemplateRect;
};

Shown ShowAndInspect(int files, double percent, const FileStatisticList& stats)
{
    Shown shown;
    // Capturing shown by reference is valid because ShowCompressionResult returns only after the
    // modal dialog closes.
    WhenModalOpens([&shown](QWidget* modal) {
        auto* dlg = qobject_cast<CResultDlg*>(modal);
        if (!dlg)
            return;
        shown.opened = true;
        shown.count = dlg->Item<QLabel>(CResultDlg::kIdCount)->text();
        shown.percent = dlg->Item<QLabel>(CResultDlg::kIdPercent)->text();
        const CChartWnd* chart = dlg->Chart();
        shown.chartMin = chart->Min();
        shown.chartMax = chart->Max();
        shown.divisions = chart->Divisions();
        if (chart->ItemCount() == 1) {
            shown.chartValue = chart->ItemValue(0);
            shown.colour = chart->ItemColor(0);
            shown.label = chart->ItemLabel(0);
        }
        shown.chartGeometry = chart->geometry();
        // The chart's template rectangle in dialog units, mapped to pixels, must match the chart
        // widget's actual geometry.
        shown.chartTemplateRect = dlg->MapDialogRect(7, 32, 212, 36);
    });
    ShowCompressionResult(nullptr, files, percent, stats);
    return shown;
}

TEST(CResultDlgTest, ShowsCountPercentAndTruncatedBar)
{
    struct Row {
        const char* name;
        int files;
        double percent;
        const char* count;
        const char* percentText;
        int chartValue;
    };
    // The bar value truncates toward zero (73.9612 gives 73, 99.99 gives 99), while the text
    // rounds to two decimals (123.456 gives 123.46%). NaN shows 0.00% with a value of 0.
    const std::vector<Row> rows{
        {"no file", 0, 0.0, "Tersiva has compressed 0 files", "0.00%", 0},
        {"below the scale", 4, 42.5, "Tersiva has compressed 4 files", "42.50%", 42},
        {"usual run", 3, 73.9612, "Tersiva has compressed 3 files", "73.96%", 73},
        {"almost unchanged", 7, 99.99, "Tersiva has compressed 7 files", "99.99%", 99},
        {"files grew", 2, 123.456, "Tersiva has compressed 2 files", "123.46%", 123},
        {"all files empty", 2, std::nan(""), "Tersiva has compressed 2 files", "0.00%", 0},
    };
    const FileStatisticList stats;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Shown shown = ShowAndInspect(row.files, row.percent, stats);
        ASSERT_TRUE(shown.opened);
        EXPECT_EQ(shown.count.toStdString(), row.count);
        EXPECT_EQ(shown.percent.toStdString(), row.percentText);
        EXPECT_EQ(shown.chartValue, row.chartValue);
        EXPECT_EQ(shown.chartMin, 60.0f);
        EXPECT_EQ(shown.chartMax, 100.0f);
        EXPECT_EQ(shown.divisions, 4);
        EXPECT_EQ(shown.colour, qRgb(0, 52, 160));
        EXPECT_EQ(shown.label, QStringLiteral("  "));
        EXPECT_EQ(shown.chartGeometry, shown.chartTemplateRect);
    }
}

TEST(CResultDlgTest, TextsUseAPointWhateverTheLocale)
{
    const QLocale previous;
    // The German locale uses a decimal comma. The texts must still use a point, and the default
    // locale is restored afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CompressionPercentText(85.371).toStdString(), "85.37%");
    EXPECT_EQ(CompressionCountText(12345).toStdString(), "Tersiva has compressed 12345 files");
    QLocale::setDefault(previous);
}

TEST(CResultDlgTest, BarStartsAtTheScaleBelowSixtyAndRunsToTheEdgeAboveHundred)
{
    CResultDlg low(12.0, nullptr);
    ASSERT_TRUE(low.Create());
    const CChartWnd* chart = low.Chart();
    const QImage lowImage = chart->RenderImage();
    const int y = chart->TopMargin() + chart->RowHeight() / 2;
    // 12 percent is below the 60 minimum, so only the two-pixel stub at the bar's start is blue,
    // and 5 pixels in is background.
    const int left = chart->LabelWidth() + 5;
    EXPECT_EQ(ChartPixels::Pixel(lowImage, left + 1, y), ChartPixels::kBlue);
    EXPECT_EQ(ChartPixels::Pixel(lowImage, left + 5, y), chart->BackgroundColor());

    CResultDlg high(250.0, nullptr);
    ASSERT_TRUE(high.Create());
    const QImage highImage = high.Chart()->RenderImage();
    // 250 percent fills the row to the last column.
    EXPECT_NE(ChartPixels::Pixel(highImage, highImage.width() - 1, y), high.Chart()->BackgroundColor());
}

TEST(CResultDlgTest, DetailsOpensAFreshListEachTime)
{
    const FileStatisticList stats{
        {"a.html", "/site/", 1024, 512, 50.0, ""},
        {"b.html", "/site/", 2048, 1024, 50.0, ""},
    };
    CResultDlg dlg(50.0, &stats);
    ASSERT_TRUE(dlg.Create());
    auto* details = dlg.Item<QPushButton>(CResultDlg::kIdDetails);
    ASSERT_NE(details, nullptr);

    std::vector<int> rowCounts;
    // The property marks each dialog the callback has seen. A dialog built fresh for each press
    // never carries it.
    int reused = 0;
    for (int press = 0; press < 2; ++press) {
        WhenModalOpens([&](QWidget* modal) {
            auto* list = qobject_cast<CDetailsDlg*>(modal);
            if (!list)
                return;
            // A dialog kept from an earlier press would still carry the mark.
            if (list->property("seenByTest").toBool())
                ++reused;
            list->setProperty("seenByTest", true);
            rowCounts.push_back(list->List()->topLevelItemCount());
        });
        details->click();
    }
    EXPECT_EQ(rowCounts, (std::vector<int>{2, 2}));
    EXPECT_EQ(reused, 0);
    // Closing the details list leaves the result dialog open.
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace
