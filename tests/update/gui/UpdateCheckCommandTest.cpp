/*
 * Tests the GUI update command with a fake process launcher and recorded message boxes. Each run
 * points the update address at a local HTTP server and calls CheckForNewVersion. It then checks
 * that the progress window and the wait cursor are gone, and returns only the message boxes shown
 * during that call. Queued dialog answers decide whether an offered page is opened, and the fake
 * launcher records each command line and can fail a set number of starts to expose the fallback
 * opener. A last test drives the progress window's phases directly.
 */
#include "update/UpdateCheckCommand.h"

#include "platform/ProcessLauncher.h"
#include "platform/gui/UserDialogs.h"
#include "update/CUpdateAgent.h"
#include "update/CVersionCheckDlg.h"
#include "update/UpdateCheckUrl.h"

#include "LocalHttpServer.h"
#include "ScopedEnvironment.h"

#include <TersivaVersion.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString kCaption = "Checking web for new version...";
const QString kNoNewVersion = "Sorry, no new version available.";
const QString kFailure = "An error occured while checking version or while attempting to go online. Please go online "
                         "manually and try again.";

/// Records what would be started; the first `m_nFailures` starts fail.
class FakeLauncher : public ProcessLauncher {
public:
    // Every attempt is recorded, failed ones too, so a test can see both the first opener and its
    // fallback.
    bool StartDetached(const std::vector<std::string>& argv, std::string* error) override
    {
        m_started.push_back(argv);
        // Failures are used up in order: with m_nFailures at 1, only the first start fails.
        if (m_nFailures > 0) {
            --m_nFailures;
            if (error)
                *error = "not found";
            return false;
        }
        return true;
    }
    std::vector<std::vector<std::string>> m_started;
    int m_nFailures = 0;
};

// Counts open check windows among the top-level widgets; a non-zero count after a run means the
// window was not closed.
int CountCheckWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<CVersionCheckDlg*>(widget) ? 1 : 0;
    return count;
}

class UpdateCheckCommandTest : public ::testing::Test {
protected:
    // The records belong to UserDialogs as a whole, so each test starts and ends with none.
    void SetUp() override { UserDialogs::ClearRecords(); }
    void TearDown() override { UserDialogs::ClearRecords(); }

    /// Runs the command against the local server and returns the message
    /// boxes it showed (queued answers are used, not cleared).
    std::vector<UserDialogs::MessageRecord> Run(bool bReport, const std::string& url = std::string())
    {
        ScopedEnvironment address(kUpdateUrlVariable, url.empty() ? m_server.Url() : url);
        // Noting the count first lets the result hold only this run's messages, without clearing
        // earlier ones.
        const std::size_t before = UserDialogs::Messages().size();
        // The second argument is false in every run here; bReport decides whether no-new-version
        // and failure outcomes are shown.
        CheckForNewVersion(&m_parent, false, bReport, m_launcher);
        EXPECT_EQ(CountCheckWindows(), 0) << "the progress window outlived the check";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
        const auto& all = UserDialogs::Messages();
        return std::vector<UserDialogs::MessageRecord>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    NoProxyScope m_noProxy;
    LocalHttpServer m_server;
    QWidget m_parent;
    FakeLauncher m_launcher;
};

TEST_F(UpdateCheckCommandTest, OffersANewerVersionAndOpensItsPage)
{
    m_server.SetResponse(LocalHttpServer::Answer(
        "[VERSIONINFO]\nVERSION=99.2\nDATE=2031-02-03\nSIZE=4 MB\nINFO=https://127.0.0.1/tersiva/99.2.html\n"));
    const QString offer = "A new version ofTersiva is available.\n\nDetails:\nVersion: \t99.2\nDate: \t2031-02-03\n"
                          "Size: \t4 MB\n\nWould you like to go to the Orlentek website ?";
    // A newer version is offered whether or not reporting was asked for.
    for (const bool report : {true, false}) {
        SCOPED_TRACE(report ? "report" : "no report");
        m_launcher.m_started.clear();
        UserDialogs::SetNextAnswer(UserDialogs::AnswerYes);
        const auto messages = Run(report);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, offer);
        EXPECT_EQ(messages[0].caption, kCaption);
        EXPECT_EQ(messages[0].icon, UserDialogs::NoIcon);
        EXPECT_EQ(messages[0].buttons, UserDialogs::YesNo);
        // A Yes answer opens the info address with xdg-open, the address being a separate
        // argument.
        EXPECT_EQ(m_launcher.m_started,
                  (std::vector<std::vector<std::string>>{{"xdg-open", "https://127.0.0.1/tersiva/99.2.html"}}));
    }

    m_launcher.m_started.clear();
    // A No answer still shows the offer but starts nothing.
    UserDialogs::SetNextAnswer(UserDialogs::AnswerNo);
    EXPECT_EQ(Run(true).size(), 1u);
    EXPECT_TRUE(m_launcher.m_started.empty());
}

TEST_F(UpdateCheckCommandTest, FallsBackToGioWhenXdgOpenCannotStart)
{
    // The blank makes the info address fail the web-address check, so nothing is started at all,
    // not even by a fallback.
    m_server.SetResponse(LocalHttpServer::Answer("[VERSIONINFO]\nVERSION=99\nINFO=http://127.0.0.1/a b\n"));
    // An address with a blank is refused; a clean one goes to the second opener.
    UserDialogs::SetNextAnswer(UserDialogs::AnswerYes);
    Run(true);
    EXPECT_TRUE(m_launcher.m_started.empty());

    m_server.SetResponse(LocalHttpServer::Answer("[VERSIONINFO]\nVERSION=99\nINFO=http://127.0.0.1/new\n"));
    // With the first start failing, the same address is passed to gio open.
    m_launcher.m_nFailures = 1;
    UserDialogs::SetNextAnswer(UserDialogs::AnswerYes);
    Run(true);
    EXPECT_EQ(m_launcher.m_started, (std::vector<std::vector<std::string>>{{"xdg-open", "http://127.0.0.1/new"},
                                                                          {"gio", "open", "http://127.0.0.1/new"}}));
}

TEST_F(UpdateCheckCommandTest, OpensOnlyWebAddresses)
{
    // None of these is an http or https address. The offer still shows with Yes and No, but Yes
    // starts nothing, and since m_started is never cleared in the loop, its emptiness holds for
    // all cases together.
    const char* refused[] = {"", "file:///etc/passwd", "javascript:alert(1)", "--help", "/usr/bin/xterm",
                             "smb://127.0.0.1/share"};
    for (const char* info : refused) {
        SCOPED_TRACE(info);
        m_server.SetResponse(LocalHttpServer::Answer(std::string("[VERSIONINFO]\nVERSION=99\nINFO=") + info + "\n"));
        UserDialogs::SetNextAnswer(UserDialogs::AnswerYes);
        const auto messages = Run(true);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].buttons, UserDialogs::YesNo);
        EXPECT_TRUE(m_launcher.m_started.empty());
    }
}

TEST_F(UpdateCheckCommandTest, ReportsNoNewVersionAndFailuresOnlyWhenAsked)
{
    const std::string closed = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/v";
    // A 500 page counts as no new version even when its body contains VERSION=99; only the
    // unreachable server is a failure.
    const struct {
        const char* name;
        std::string response;
        std::string url;
        QString text;
    } cases[] = {
        {"same version", LocalHttpServer::Answer("[VERSIONINFO]\nVERSION=" TERSIVA_VERSION_STRING "\n"), "",
         kNoNewVersion},
        {"error page", LocalHttpServer::Answer("<html>VERSION=99</html>", 500), "", kNoNewVersion},
        {"server unreachable", "", closed, kFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.SetResponse(c.response);
        const auto reported = Run(true, c.url);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].text, c.text);
        EXPECT_EQ(reported[0].caption, kCaption);
        EXPECT_EQ(reported[0].icon, UserDialogs::NoIcon);
        EXPECT_EQ(reported[0].buttons, UserDialogs::Ok);
        // Without reporting, these outcomes show no message at all.
        EXPECT_TRUE(Run(false, c.url).empty());
    }
    EXPECT_TRUE(m_launcher.m_started.empty());
}

TEST_F(UpdateCheckCommandTest, WithoutTheLibraryTheCheckFails)
{
    CUpdateAgent::SetLibraryName("libtersiva-no-such-library.so.0");
    const auto messages = Run(true);
    // The default name is restored before any assertion, so a failing check cannot leave later
    // tests without the library.
    CUpdateAgent::SetLibraryName(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kFailure);
    // The check fails before any request reaches the server.
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST(CVersionCheckDlgTest, ShowsEachPhaseAndHoldsAFullBar)
{
    QWidget parent;
    CVersionCheckDlg window(&parent);
    ASSERT_TRUE(window.Create());
    ASSERT_NE(window.GetProgressCtrl(), nullptr);
    ASSERT_NE(window.GetStatusCtrl(), nullptr);
    EXPECT_EQ(window.windowTitle(), "Checking WWW for new version");
    EXPECT_EQ(window.GetStatusCtrl()->text(), "");
    // With range 0 to 3, phases 0 to 2 move the bar to the phase plus one. Phases 3 and 4 both
    // show the analysing text and keep the bar at the maximum.
    window.SetRange(0, 3);
    EXPECT_EQ(window.GetProgressCtrl()->value(), 0);

    const struct {
        int nPhase;
        QString text;
        int nValue;
    } steps[] = {
        {0, "Connecting...", 1},
        {1, "Initiating...", 2},
        {2, "Retrieving data from server...", 3},
        {3, "Analyzing data...", 3},
        {4, "Analyzing data...", 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.nPhase);
        EXPECT_TRUE(VersionCheckProgress(step.nPhase, &window));
        EXPECT_EQ(window.GetStatusCtrl()->text(), step.text);
        EXPECT_EQ(window.GetProgressCtrl()->value(), step.nValue);
        EXPECT_EQ(window.GetProgressCtrl()->maximum(), 3);
    }
    // A missing window is accepted and still gives true.
    EXPECT_TRUE(VersionCheckProgress(0, nullptr));
}

} // namespace
