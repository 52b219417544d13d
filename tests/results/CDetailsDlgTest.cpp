/*
 * Tests CDetailsDlg, which lists a FileStatisticList in a six-column QTreeWidget after Create. It
 * checks the header titles, alignments and widths, and the row texts formatted from each record.
 * It also checks that an empty list or a null list gives headers only, and that rows can neither
 * be edited nor sorted. The last tests check the resize layout: the list and the Cancel button
 * stay anchored 10 pixels from the client area's edges, and the window is held to a minimum size.
 */
#include "results/CDetailsDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

class DetailsDialog : public ::testing::Test {
protected:
    // Record fields are name, path, bytes before, bytes after, ratio and error text. The second
    // record is all zeros with an error, and the third has a size before but none after.
    DetailsDialog()
        : m_stats{
              {"index.html", "/srv/site/", 1536, 1000, 45.678, ""},
              {"locked.html", "/srv/site/old/", 0, 0, 0, "Read-Only"},
              {"about.htm", "/srv/site/info/", 2048, 0, 0, ""},
          }
    {
    }

    FileStatisticList m_stats;
};

TEST_F(DetailsDialog, ColumnsHaveTheirTitlesAlignmentsAndWidths)
{
    CDetailsDlg dlg(&m_stats);
    ASSERT_TRUE(dlg.Create());
    QTreeWidget* list = dlg.List();
    ASSERT_NE(list, nullptr);
    struct Row {
        const char* title;
        Qt::Alignment alignment;
        int width;
    };
    // Only the ratio column is right-aligned.
    const std::vector<Row> rows{
        {"Filename", Qt::AlignLeft, 100},         {"Path", Qt::AlignLeft, 150},
        {"Size before (KB)", Qt::AlignLeft, 90},  {"Size After (KB)", Qt::AlignLeft, 80},
        {"Comp. Ratio (%)", Qt::AlignRight, 90},  {"Error", Qt::AlignLeft, 100},
    };
    ASSERT_EQ(list->columnCount(), static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        SCOPED_TRACE(rows[i].title);
        EXPECT_EQ(list->headerItem()->text(i).toStdString(), rows[i].title);
        EXPECT_EQ(Qt::Alignment(list->headerItem()->textAlignment(i)) & Qt::AlignHorizontal_Mask, rows[i].alignment);
        EXPECT_EQ(list->columnWidth(i), rows[i].width);
    }
}

TEST_F(DetailsDialog, RowsShowTheRecordsTextsInListOrder)
{
    CDetailsDlg dlg(&m_stats);
    ASSERT_TRUE(dlg.Create());
    QTreeWidget* list = dlg.List();
    // Sizes are bytes / 1024 with two decimals, so 1536 gives 1.50 and 1000 gives 0.98 from 0.977.
    // The ratio 45.678 rounds to 45.68%.
    const std::vector<std::vector<const char*>> expected{
        {"index.html", "/srv/site/", "1.50", "0.98", "45.68%", ""},
        {"locked.html", "/srv/site/old/", "0.00", "0.00", "0.00%", "Read-Only"},
        {"about.htm", "/srv/site/info/", "2.00", "0.00", "0.00%", ""},
    };
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < static_cast<int>(expected.size()); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(item->text(col).toStdString(), expected[row][col]) << row << ',' << col;
        EXPECT_EQ(Qt::Alignment(item->textAlignment(4)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(Qt::Alignment(item->textAlignment(0)) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
}

TEST_F(DetailsDialog, EmptyOrMissingListShowsOnlyTheHeaders)
{
    const FileStatisticList empty;
    // Both an empty list and a null pointer must give the six headers and no rows.
    for (const FileStatisticList* stats : {&empty, static_cast<const FileStatisticList*>(nullptr)}) {
        CDetailsDlg dlg(stats);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.List()->columnCount(), 6);
        EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);
    }
}

TEST_F(DetailsDialog, RowsCanNeitherBeEditedNorSorted)
{
    CDetailsDlg dlg(&m_stats);
    ASSERT_TRUE(dlg.Create());
    QTreeWidget* list = dlg.List();
    QTreeWidgetItem* first = list->topLevelItem(0);
    EXPECT_FALSE(first->flags() & Qt::ItemIsEditable);
    list->editItem(first, 0);
    // An editable row would get its line editor now.
    EXPECT_TRUE(list->viewport()->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(first->text(0), QStringLiteral("index.html"));

    // A click on a header would sort by that column if sorting were on; the
    // names are not in alphabetical order, so any sorting shows.
    emit list->header()->sectionClicked(0);
    emit list->header()->sectionClicked(0);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("index.html"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("locked.html"));
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("about.htm"));
}

TEST_F(DetailsDialog, ResizingKeepsListAndCancelAtTheirMargins)
{
    CDetailsDlg dlg(&m_stats);
    ASSERT_TRUE(dlg.Create());
    auto* cancel = dlg.Item<QPushButton>(TemplateDialog::kIdCancel);
    ASSERT_NE(cancel, nullptr);
    const QSize button = cancel->size();
    const QPoint listTopLeft = dlg.List()->pos();

    // The caption height is added so that the client area itself becomes exactly 800x600.
    dlg.resize(800, 600 + dlg.CaptionHeight());
    QApplication::processEvents();
    ASSERT_EQ(dlg.ClientArea()->size(), QSize(800, 600));

    const QRect b = cancel->geometry();
    // Cancel keeps its size and sits 10 pixels from the right and bottom edges.
    EXPECT_EQ(b.x() + b.width(), 790);
    EXPECT_EQ(b.y() + b.height(), 590);
    EXPECT_EQ(b.size(), button);
    const QRect l = dlg.List()->geometry();
    EXPECT_EQ(l.topLeft(), listTopLeft);
    EXPECT_EQ(l.x() + l.width(), 790);
    // The list keeps its top-left corner and stretches to the right margin. Its bottom ends 10
    // pixels above Cancel: 600 - 10 - button height - 10.
    EXPECT_EQ(l.y() + l.height(), 580 - button.height());
}

TEST_F(DetailsDialog, WindowStopsAtItsMinimumTrackSize)
{
    CDetailsDlg dlg(&m_stats);
    ASSERT_TRUE(dlg.Create());
    // Asking for 300x200 is clamped to a 500x400 frame.
    dlg.resize(300, 200);
    QApplication::processEvents();
    const QSize window = dlg.frameGeometry().size();
    EXPECT_EQ(window, QSize(500, 400));
    // The size rule still holds at the smallest size.
    auto* cancel = dlg.Item<QPushButton>(TemplateDialog::kIdCancel);
    EXPECT_EQ(cancel->geometry().right() + 1, dlg.ClientArea()->width() - 10);
    EXPECT_EQ(cancel->geometry().bottom() + 1, dlg.ClientArea()->height() - 10);
}

} // namespace
