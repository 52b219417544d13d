/*
 * Checks the About dialog: its title, the version label, the hyperlink label that shrinks to its
 * address, the animated caption painter hooked into the dialog, and that clicking the link opens
 * the site. The fixture puts a FakeLauncher in place as CHyperLink's process launcher before each
 * test and removes it afterwards, so no real program is started and each opened command line is
 * recorded.
 */
#include "chrome/CAboutDlg.h"

#include "ChromeTestSupport.h"
#include "chrome/CCaptionStrip.h"

#include "TersivaVersion.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class AboutTest : public testing::Test {
protected:
    void SetUp() override { CHyperLink::SetProcessLauncher(&m_launcher); }
    void TearDown() override { CHyperLink::SetProcessLauncher(nullptr); }

    FakeLauncher m_launcher;
};

TEST_F(AboutTest, ShowsVersionAndALinkToTheSite)
{
    CAboutDlg dlg;
    dlg.Create();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About Tersiva"));
    EXPECT_EQ(dlg.Item<QLabel>(1027)->text(), QStringLiteral("Tersiva Version " TERSIVA_VERSION_STRING));

    auto* link = dlg.Item<QLabel>(CAboutDlg::IDC_LINK);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral(TERSIVA_SITE_URL));
    EXPECT_EQ(dlg.GetLink().GetURL(), QStringLiteral(TERSIVA_SITE_URL));
    EXPECT_EQ(link->toolTip(), QStringLiteral(TERSIVA_SITE_URL));
    EXPECT_EQ(link->width(), QFontMetrics(link->font()).horizontalAdvance(link->text()));
    // 148,64,89,8 is the link's layout box in dialog units; fitting keeps its left edge but
    // narrows it to the text.
    EXPECT_LT(link->width(), dlg.MapDialogRect(148, 64, 89, 8).width()) << "shrunk to the address";
    EXPECT_EQ(link->x(), dlg.MapDialogRect(148, 64, 89, 8).x());
}

TEST_F(AboutTest, WearsTheProgramsAnimatedCaption)
{
    CAboutDlg dlg;
    dlg.Create();
    CPaintTitle& painter = dlg.GetPaintTitle();
    // The caption painter must be the hook registered for this dialog, or it would never receive
    // the dialog's messages.
    EXPECT_EQ(CMsgHook::FindHook(&dlg), &painter);
    EXPECT_NE(painter.GetStrip(), nullptr);
    EXPECT_EQ(painter.GetGradientMode(), CPaintTitle::kModeSweep);
    EXPECT_TRUE(painter.IsTimerRunning());
    // Black, blue, black: the automatic title colour is white on any desktop.
    EXPECT_EQ(painter.GetTitleColor(true), Rgb(255, 255, 255));
}

TEST_F(AboutTest, ClickedLinkOpensTheSiteAndANewDialogShowsItUnvisited)
{
    {
        CAboutDlg dlg;
        dlg.Create();
        auto* link = dlg.Item<QLabel>(CAboutDlg::IDC_LINK);
        SendMouse(link, QEvent::MouseButtonPress, QPoint(2, 2));
        SendMouse(link, QEvent::MouseButtonRelease, QPoint(2, 2));
        EXPECT_EQ(m_launcher.m_calls,
                  (std::vector<std::vector<std::string>>{{"xdg-open", TERSIVA_SITE_URL}}));
        EXPECT_TRUE(dlg.GetLink().IsVisited());
    }
    // The visited state belongs to each dialog instance and is not carried over to a new one.
    CAboutDlg again;
    again.Create();
    EXPECT_FALSE(again.GetLink().IsVisited());
    EXPECT_EQ(FromQColor(again.Item<QLabel>(CAboutDlg::IDC_LINK)->palette().color(QPalette::WindowText)),
              CHyperLink::kClrUnvisited);
}

} // namespace
