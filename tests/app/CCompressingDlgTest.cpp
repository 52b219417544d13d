/*
 * Tests a compression run started from the main dialog, and the progress window on its own.
 * CompressRunTest writes a small site into a temporary folder, stores settings that point at it,
 * opens a TestMainDlg and clicks Compress. A zero-delay timer inspects the windows while the run
 * lets events through, and the ResultCall records show the state when the run ended.
 */
#include "app/CCompressingDlg.h"

#include "AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace {

class CompressRunTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(m_site.isValid());
        // Two pages with removable blanks and one .txt file; the tests expect only the two pages
        // to be counted.
        WriteFile("a.htm", "<p>\n   one\n</p>\n");
        WriteFile("sub/b.html", "<div>\n\t<b>two</b>\n</div>\n");
        WriteFile("c.txt", "left alone\n");
    }

    void WriteFile(const QString& relative, const QByteArray& bytes)
    {
        const QString path = m_site.filePath(relative);
        // Creates the sub folder for sub/b.html.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_site;
};

// The defaults are the opposite of what the test expects, so any field the callback never set
// fails its check.
struct DuringRun {
    bool bSeen = false;
    bool bMainEnabled = true;
    bool bProgressVisible = false;
    bool bVisibleAfterEsc = false;
    bool bVisibleAfterClose = false;
    QString shownPath;
};

TEST_F(CompressRunTest, ARunDisablesTheMainDialogAndEnablesItBeforeTheResult)
{
    SaveSettings(Stored(0, 0, m_site.path().toStdString(), "/elsewhere"));
    TestMainDlg dlg;
    Open(dlg);
    CCompressingDlg& progress = dlg.GetCompressingDlg();
    DuringRun during;
    // Runs when the run lets pending events through before a file.
    QTimer::singleShot(0, &dlg, [&] {
        during.bSeen = true;
        during.bMainEnabled = dlg.isEnabled();
        during.bProgressVisible = progress.isVisible();
        during.shownPath = progress.findChild<QLabel*>("fileLabel")->text();
        // Neither Escape nor a close request may hide the progress window while the run goes on.
        QTest::keyClick(&progress, Qt::Key_Escape);
        during.bVisibleAfterEsc = progress.isVisible();
        progress.close();
        during.bVisibleAfterClose = progress.isVisible();
    });
    QTest::mouseClick(CompressButton(dlg), Qt::LeftButton);

    ASSERT_TRUE(during.bSeen) << "no events were processed during the run";
    EXPECT_FALSE(during.bMainEnabled);
    EXPECT_TRUE(during.bProgressVisible);
    EXPECT_TRUE(during.shownPath.startsWith(m_site.path())) << during.shownPath.toStdString();
    EXPECT_TRUE(during.shownPath.endsWith(".htm") || during.shownPath.endsWith(".html"));
    EXPECT_TRUE(during.bVisibleAfterEsc);
    EXPECT_TRUE(during.bVisibleAfterClose);

    ASSERT_EQ(dlg.m_results.size(), 1u);
    const TestMainDlg::ResultCall& result = dlg.m_results[0];
    EXPECT_EQ(result.nFileCount, 2);
    EXPECT_GT(result.dPercent, 0.0);
    EXPECT_LT(result.dPercent, 100.0);
    EXPECT_TRUE(result.bMainEnabled);
    EXPECT_FALSE(result.bProgressVisible);
    EXPECT_TRUE(result.bWaitCursor) << "the wait cursor lasts until the result dialog closes";
    EXPECT_EQ(result.nRecords, 2u);

    EXPECT_TRUE(dlg.isEnabled());
    // The wait cursor is gone once the click returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dlg.GetStatistics().size(), 2u);
    EXPECT_TRUE(UserDialogs::Messages().empty());
}

TEST_F(CompressRunTest, AnInvalidSkipCountPromptsAndTheRunStillGoesOn)
{
    SaveSettings(Stored(0, 0, m_site.path().toStdString(), "/elsewhere"));
    TestMainDlg dlg;
    Open(dlg);
    // "x" is no whole number; the expected prompt is the program's own German wording.
    TypeOver(SkipLinesEdit(dlg), "x");
    QTest::mouseClick(CompressButton(dlg), Qt::LeftButton);
    ASSERT_EQ(UserDialogs::Messages().size(), 1u);
    EXPECT_EQ(UserDialogs::Messages()[0].text, "Geben Sie bitte eine ganze Zahl ein.");
    ASSERT_EQ(dlg.m_results.size(), 1u);
    EXPECT_EQ(dlg.m_results[0].nFileCount, 2);
}

TEST_F(CompressRunTest, ARunWithoutMatchingFilesReportsNoFiles)
{
    StoredSettings stored = Stored(0, 0, m_site.path().toStdString(), "/elsewhere");
    // A filter that matches none of the three files; the history holds the same entry.
    stored.m_options.m_strExtensionFilter = "*.php";
    stored.m_filterHistory = {"*.php"};
    SaveSettings(stored);
    TestMainDlg dlg;
    Open(dlg);
    QTest::mouseClick(CompressButton(dlg), Qt::LeftButton);
    ASSERT_EQ(dlg.m_results.size(), 1u);
    EXPECT_EQ(dlg.m_results[0].nFileCount, 0);
    EXPECT_EQ(dlg.m_results[0].dPercent, 0.0);
    EXPECT_TRUE(dlg.isEnabled());
}

TEST_F(CompressRunTest, ProgressWindowLeavesAnOwnerDisabledThatWasDisabledBefore)
{
    struct Row {
        const char* name;
        bool bOwnerEnabledBefore;
    } rows[] = {{"enabled owner", true}, {"disabled owner", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget owner;
        // Whichever state the owner had before, it must come back after DestroyWindow.
        owner.setEnabled(row.bOwnerEnabledBefore);
        owner.show();
        CCompressingDlg progress;
        ASSERT_TRUE(progress.Create(&owner));
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_TRUE(progress.isVisible());
        // The progress window itself stays usable while its owner is disabled.
        EXPECT_TRUE(progress.isEnabled());
        EXPECT_EQ(progress.windowTitle(), "Compressing");
        progress.DestroyWindow();
        EXPECT_EQ(owner.isEnabled(), row.bOwnerEnabledBefore);
        EXPECT_FALSE(progress.isVisible());
    }
}

TEST_F(CompressRunTest, ProgressWindowShowsThePreviousRunsLastPathUntilTheFirstUpdate)
{
    QWidget owner;
    owner.show();
    CCompressingDlg progress;
    ASSERT_TRUE(progress.Create(&owner));
    auto* label = progress.findChild<QLabel*>("fileLabel");
    // A fresh window starts with an empty label.
    EXPECT_EQ(label->text(), "");
    progress.OnAboutToCompress("/site/last.htm");
    progress.DestroyWindow();
    // Recreated without a new update, the same label still shows the last path.
    ASSERT_TRUE(progress.Create(&owner));
    EXPECT_EQ(label->text(), "/site/last.htm");

    // Forty nested folders make a path far wider than the label, which forces shortening.
    const QString deep = "/site/" + QString("folder/").repeated(40) + "the-page-name.html";
    progress.OnAboutToCompress(deep.toStdString());
    EXPECT_TRUE(label->text().endsWith("the-page-name.html")) << label->text().toStdString();
    EXPECT_TRUE(label->text().startsWith("/site/"));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    // The shortened text is only for display: UpdateData(true) puts the full path in m_strFile.
    progress.UpdateData(true);
    EXPECT_EQ(progress.m_strFile, deep);
    progress.DestroyWindow();
}

} // namespace
