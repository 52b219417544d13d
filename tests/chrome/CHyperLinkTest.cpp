/*
 * Tests CHyperLink and the CBrowserCommand helpers behind its browser fallback. CHyperLink picks a
 * text colour, fits a label to its text, and opens its address on click, space or OpenLink.
 * OpenUrl first tries xdg-open, then asks xdg-mime for the default browser's desktop file and runs
 * its Exec line. A FakeLauncher records each argument list and can be told which programs fail and
 * what xdg-mime answers. DesktopFiles redirects the XDG data folders to an empty temporary tree,
 * so lookups see only the files a test adds. UserDialogs records beeps and message boxes instead
 * of showing them.
 */
#include "chrome/CHyperLink.h"

#include "ChromeTestSupport.h"
#include "chrome/CBrowserCommand.h"
#include "platform/gui/UserDialogs.h"

#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Argv = std::vector<std::string>;
const QString kSite = QStringLiteral("http://www.example.com");

/// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // The constructor records whether the variable existed and its old value, so the destructor
    // can restore it exactly, and unset it again if it was not set before.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_bHad(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_bHad)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_bHad;
    QByteArray m_old;
};

/// An empty XDG data tree, so that no desktop file of the machine counts.
class DesktopFiles {
public:
    // m_dir is declared before m_home and m_dirs, so the temporary folder exists before its paths
    // are taken. In reverse order, the variables are restored before the folder is removed.
    DesktopFiles()
        : m_home("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8())
        , m_dirs("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("system")).toUtf8())
    {
    }
    /// Writes applications/<relative> under the user's data folder.
    std::filesystem::path Add(const std::string& relative, const std::string& text, bool system = false)
    {
        // With system set, the file goes under the folder named in XDG_DATA_DIRS instead of
        // XDG_DATA_HOME.
        const std::filesystem::path file =
            std::filesystem::path(m_dir.path().toStdString()) / (system ? "system" : "home") / "applications" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }

private:
    QTemporaryDir m_dir;
    ScopedEnv m_home;
    ScopedEnv m_dirs;
};

class LinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        CHyperLink::SetProcessLauncher(&m_launcher);
        UserDialogs::ClearRecords();
        // The label is owned by m_parent. m_link is declared after m_parent, so the link is
        // destroyed before the parent deletes the label.
        m_label = new QLabel(kSite, &m_parent);
        // As the dialog builder makes a left-aligned static text.
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // 300 pixels is wider than the text, so any fitting Attach does shows up as a change of
        // size.
        m_label->setGeometry(10, 20, 300, 13);
    }
    void TearDown() override { CHyperLink::SetProcessLauncher(nullptr); }

    void Key(int key)
    {
        // Only the space key carries text; the others send an empty string.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QCoreApplication::sendEvent(m_label, &press);
    }
    void Focus(QEvent::Type type)
    {
        QFocusEvent event(type, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(m_label, &event);
    }
    ColorRef ShownColor() const { return FromQColor(m_label->palette().color(QPalette::WindowText)); }

    FakeLauncher m_launcher;
    QWidget m_parent;
    QLabel* m_label = nullptr;
    CHyperLink m_link;
};

// The cases give the order of priority: hover (only with kUseHover), then active (unless
// kNoActiveColor), then visited, then unvisited.
TEST(CHyperLinkColorTest, FirstApplicableRuleWins)
{
    struct Case {
        const char* name;
        bool hover, active, visited;
        unsigned options;
        ColorRef expected;
    };
    const unsigned standard = CHyperLink::kDefaultOptions;
    const unsigned withHover = standard | CHyperLink::kUseHover;
    const Case cases[] = {
        {"plain", false, false, false, standard, CHyperLink::kClrUnvisited},
        {"visited", false, false, true, standard, CHyperLink::kClrVisited},
        {"active beats visited", false, true, true, standard, CHyperLink::kClrActive},
        {"hover ignored without its option", true, false, false, standard, CHyperLink::kClrUnvisited},
        {"hover beats active", true, true, true, withHover, CHyperLink::kClrHover},
        {"no active colour", false, true, false, standard | CHyperLink::kNoActiveColor, CHyperLink::kClrUnvisited},
        {"no active colour, visited", false, true, true, standard | CHyperLink::kNoActiveColor,
         CHyperLink::kClrVisited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CHyperLink::TextColor(c.hover, c.active, c.visited, c.options), c.expected);
    }
    // Pins the default option bits, which the cases above rely on.
    EXPECT_EQ(CHyperLink::kDefaultOptions, 0x15u);
}

TEST_F(LinkTest, AttachTakesTheAddressFromTheTextAndFitsTheLabel)
{
    // With no URL set, Attach takes the address from the label's text.
    m_link.SetURL(QString());
    ASSERT_TRUE(m_link.Attach(m_label));

    EXPECT_EQ(m_link.GetURL(), kSite);
    EXPECT_EQ(m_label->toolTip(), kSite);
    EXPECT_TRUE(m_label->font().underline());
    EXPECT_EQ(m_label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ShownColor(), CHyperLink::kClrUnvisited);
    const QFontMetrics metrics(m_label->font());
    // The top-left corner is kept; the size becomes the text's advance width and the font height.
    EXPECT_EQ(m_label->geometry(), QRect(10, 20, metrics.horizontalAdvance(kSite), metrics.height()));
}

TEST_F(LinkTest, EmptyLabelShowsTheAddress)
{
    m_label->setText(QString());
    m_link.SetURL(kSite);
    m_link.Attach(m_label);
    EXPECT_EQ(m_label->text(), kSite);
}

TEST_F(LinkTest, FitToTextKeepsTheAlignmentsAnchor)
{
    struct Case {
        const char* name;
        Qt::Alignment alignment;
        unsigned options;
        bool left, centre, right, vcentre, unchanged;
    };
    const unsigned standard = CHyperLink::kDefaultOptions;
    const Case cases[] = {
        {"left", Qt::AlignLeft | Qt::AlignTop, standard, true, false, false, false, false},
        {"centre", Qt::AlignHCenter | Qt::AlignTop, standard, false, true, false, false, false},
        {"right", Qt::AlignRight | Qt::AlignTop, standard, false, false, true, false, false},
        {"vertically centred", Qt::AlignLeft | Qt::AlignVCenter, standard, true, false, false, true, false},
        {"without fitting", Qt::AlignLeft | Qt::AlignTop, standard & ~CHyperLink::kAutoSize, false, false, false,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        auto* label = new QLabel(QStringLiteral("abc.example"), &parent);
        label->setAlignment(c.alignment);
        const QRect original(10, 20, 301, 41);
        label->setGeometry(original);
        CHyperLink link;
        link.SetOptions(c.options);
        link.Attach(label);
        const QFontMetrics metrics(label->font());
        const int textWidth = metrics.horizontalAdvance(label->text());
        const int textHeight = metrics.height();
        const QRect rc = label->geometry();
        if (c.unchanged) {
            EXPECT_EQ(rc, original);
            continue;
        }
        if (c.left) {
            EXPECT_EQ(rc.left(), 10);
        }
        if (c.left || c.right) {
            EXPECT_EQ(rc.width(), textWidth);
        }
        if (c.right) {
            EXPECT_EQ(rc.left() + rc.width(), 311);
        }
        if (c.centre) {
            // If textWidth were 60, shrink would be 241 / 2 = 120 with integer division, so the
            // expected left is 130 and the width 61, one pixel wider than the text.
            const int shrink = (301 - textWidth) / 2;
            EXPECT_EQ(rc.left(), 10 + shrink);
            EXPECT_EQ(rc.width(), 301 - 2 * shrink);
        }
        if (c.vcentre) {
            const int shrink = (41 - textHeight) / 2;
            EXPECT_EQ(rc.top(), 20 + shrink);
            EXPECT_EQ(rc.height(), 41 - 2 * shrink);
        } else {
            // All cases that are not vertically centred, including right and centre, keep their
            // top and take the font height.
            EXPECT_EQ(rc.top(), 20);
            EXPECT_EQ(rc.height(), textHeight);
        }
    }
}

TEST_F(LinkTest, ClickOpensOnceOnButtonUpAndMarksTheLinkVisited)
{
    m_link.Attach(m_label);
    const QPoint inside(5, 5);
    SendMouse(m_label, QEvent::MouseButtonPress, inside);
    EXPECT_TRUE(m_launcher.m_calls.empty()) << "nothing opens on button-down";
    EXPECT_TRUE(m_link.IsActive());
    EXPECT_EQ(ShownColor(), CHyperLink::kClrActive);

    SendMouse(m_label, QEvent::MouseButtonRelease, inside);
    EXPECT_EQ(m_launcher.m_calls, (std::vector<Argv>{{"xdg-open", kSite.toStdString()}}));
    EXPECT_TRUE(m_link.IsVisited());
    // Focus would still show the active colour, so it is taken away before the visited colour is
    // checked.
    Focus(QEvent::FocusOut);
    EXPECT_EQ(ShownColor(), CHyperLink::kClrVisited);
    EXPECT_EQ(UserDialogs::BeepCount(), 0);
}

TEST_F(LinkTest, ReleasingAwayFromTheLinkOpensNothing)
{
    m_link.Attach(m_label);
    SendMouse(m_label, QEvent::MouseButtonPress, QPoint(5, 5));
    // y 200 lies below the 13-pixel-high label, so the release is outside it.
    SendMouse(m_label, QEvent::MouseButtonRelease, QPoint(5, 200));
    EXPECT_TRUE(m_launcher.m_calls.empty());
    EXPECT_FALSE(m_link.IsVisited());
}

TEST_F(LinkTest, SpaceBarOpensOtherKeysDoNot)
{
    m_link.Attach(m_label);
    Key(Qt::Key_A);
    EXPECT_TRUE(m_launcher.m_calls.empty());
    Key(Qt::Key_Space);
    EXPECT_EQ(m_launcher.m_calls.size(), 1u);
}

TEST_F(LinkTest, FocusShowsActiveColourUntilItMovesAway)
{
    m_link.Attach(m_label);
    Focus(QEvent::FocusIn);
    EXPECT_EQ(ShownColor(), CHyperLink::kClrActive);
    Focus(QEvent::FocusOut);
    EXPECT_EQ(ShownColor(), CHyperLink::kClrUnvisited);
}

TEST_F(LinkTest, HoverEndsWhenThePointerLeaves)
{
    m_link.SetOptions(CHyperLink::kDefaultOptions | CHyperLink::kUseHover);
    m_link.Attach(m_label);
    SendMouse(m_label, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton);
    EXPECT_TRUE(m_link.IsHover());
    EXPECT_EQ(ShownColor(), CHyperLink::kClrHover);
    // Moving outside the label ends hover even without a Leave event.
    SendMouse(m_label, QEvent::MouseMove, QPoint(3, 300), Qt::NoButton);
    EXPECT_FALSE(m_link.IsHover());
    EXPECT_EQ(ShownColor(), CHyperLink::kClrUnvisited);

    SendMouse(m_label, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_label, &leave);
    EXPECT_FALSE(m_link.IsHover());
}

TEST_F(LinkTest, OpenUrlFallsBackToTheDefaultBrowsersOwnCommand)
{
    // Shell characters in the address check that it is passed on as a single argument and is never
    // interpreted.
    const std::string url = "https://example.com/p?a=1&b=$(id);x";
    const Argv xdgOpen{"xdg-open", url};
    const Argv xdgMime{"xdg-mime", "query", "default", "text/html"};
    struct Case {
        const char* name;
        std::set<std::string> failing;
        std::string mimeAnswer;
        bool withDesktopFile;
        int expectedResult; // 0: success
        std::vector<Argv> expectedCalls;
    };
    // Result codes above 32 mean success; 31 means no usable default browser was found, and 2
    // means the browser's own command failed to start.
    const Case cases[] = {
        {"desktop opens it", {}, "", false, 0, {xdgOpen}},
        {"browser command", {"xdg-open"}, "browser.desktop\n", true, 0,
         {xdgOpen, xdgMime, {"browser", "--new-window", url}}},
        {"no default browser", {"xdg-open", "xdg-mime"}, "", true, 31, {xdgOpen, xdgMime}},
        {"default names no file", {"xdg-open"}, "missing.desktop\n", true, 31, {xdgOpen, xdgMime}},
        {"browser does not start", {"xdg-open", "browser"}, "browser.desktop\n", true, 2,
         {xdgOpen, xdgMime, {"browser", "--new-window", url}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new DesktopFiles for each case, so a desktop file from one case is gone in the next.
        DesktopFiles files;
        if (c.withDesktopFile)
            files.Add("browser.desktop", "[Desktop Entry]\nName=Browser\nExec=browser --new-window %u\n");
        m_launcher.m_calls.clear();
        m_launcher.m_failing = c.failing;
        m_launcher.m_strMimeAnswer = c.mimeAnswer;
        const int result = CHyperLink::OpenUrl(QString::fromStdString(url));
        if (c.expectedResult == 0) {
            // Success is any value above 32, so only that bound is checked.
            EXPECT_GT(result, 32);
        } else {
            EXPECT_EQ(result, c.expectedResult);
        }
        EXPECT_EQ(m_launcher.m_calls, c.expectedCalls);
    }
}

TEST_F(LinkTest, FailureBeepsExplainsAndLeavesTheLinkUnvisited)
{
    DesktopFiles files;
    // With both programs failing, OpenUrl reaches the "no application" error.
    m_launcher.m_failing = {"xdg-open", "xdg-mime"};
    m_link.Attach(m_label);
    m_link.OpenLink();

    EXPECT_EQ(UserDialogs::BeepCount(), 1);
    ASSERT_EQ(UserDialogs::Messages().size(), 1u);
    const UserDialogs::MessageRecord& box = UserDialogs::Messages().front();
    EXPECT_EQ(box.text, QStringLiteral("Can't open link:\n\nThere is no application associated\n"
                                       "with the given filename extension."));
    EXPECT_EQ(box.icon, UserDialogs::Warning);
    EXPECT_EQ(box.buttons, UserDialogs::Ok);
    EXPECT_FALSE(m_link.IsVisited());
    EXPECT_EQ(ShownColor(), CHyperLink::kClrUnvisited);
}

TEST(CHyperLinkErrorTextTest, TextsForTheErrorCodes)
{
    struct Case {
        int code;
        const char* expected;
    };
    // The text for 26 ends with a space, and the comparison is exact.
    const Case cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {26, "A sharing violation occurred. "},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {32, "The specified dynamic-link library was not found."},
        {4, "Unknown Error (4) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CHyperLink::OpenErrorText(c.code), QString::fromUtf8(c.expected));
    }
}

TEST_F(LinkTest, OnlyWebAndMailAddressesAreOpened)
{
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"http://www.example.com", true},  {"HTTPS://example.com/a?b=c", true}, {"mailto:info@example.com", true},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false},      {"--help", false},
        {"ftp://example.com/file", false}, {"www.example.com", false},          {" http://example.com", false},
        {"http://", false},                {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        m_launcher.m_calls.clear();
        const int result = CHyperLink::OpenUrl(QString::fromUtf8(c.address));
        if (c.openable) {
            EXPECT_GT(result, 32);
            EXPECT_EQ(m_launcher.m_calls.size(), 1u);
        } else {
            EXPECT_EQ(result, CHyperLink::kErrorRefusedAddress);
            EXPECT_TRUE(m_launcher.m_calls.empty());
        }
    }
}

TEST(CBrowserCommandTest, ExecLineBecomesArgumentsWithoutAShell)
{
    const std::string url = "http://example.com/a b";
    struct Case {
        const char* exec;
        bool ok;
        Argv expected;
    };
    // %u, %U, %f and %F become the address; %i drops out; %c gives the name; %k gives the file
    // path; and %% gives a single %. Without any address code, the address is appended at the end.
    // "\s" ends up as an argument break, and an unterminated quote, an empty line or a line left
    // with no program returns false.
    const Case cases[] = {
        {"browser %u", true, {"browser", url}},
        {"browser %U --flag", true, {"browser", url, "--flag"}},
        {"\"/opt/My Browser/run\" %f", true, {"/opt/My Browser/run", url}},
        {"browser", true, {"browser", url}},
        {"browser %i --name=%c %% %k", true, {"browser", "--name=Web", "%", "/apps/web.desktop", url}},
        {"browser \"quoted \\\"word\\\" \\$HOME\" %F", true, {"browser", "quoted \"word\" $HOME", url}},
        {"env\\sVAR=1 browser %u", true, {"env", "VAR=1", "browser", url}},
        {"browser \"unterminated", false, {}},
        {"", false, {}},
        {"%i", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        Argv argv;
        EXPECT_EQ(CBrowserCommand::SplitExec(c.exec, url, "Web", "/apps/web.desktop", &argv), c.ok);
        if (c.ok) {
            EXPECT_EQ(argv, c.expected);
        }
    }
}

TEST(CBrowserCommandTest, DesktopFileIsFoundInTheDataFoldersIncludingVendorFolders)
{
    DesktopFiles files;
    const auto nested = files.Add("vendor/web.desktop", "[Desktop Entry]\nExec=web %u\n", true);
    const auto user = files.Add("plain.desktop", "[Desktop Entry]\nExec=user %u\n");
    files.Add("plain.desktop", "[Desktop Entry]\nExec=system %u\n", true);

    // "vendor-web.desktop" is found as vendor/web.desktop, with the dash standing for a subfolder.
    EXPECT_EQ(CBrowserCommand::FindDesktopFile("vendor-web.desktop"), nested);
    EXPECT_EQ(CBrowserCommand::FindDesktopFile("plain.desktop"), user) << "the user's own file comes first";
    EXPECT_TRUE(CBrowserCommand::FindDesktopFile("absent.desktop").empty());
    // An id that climbs out of the applications folder is not looked up.
    EXPECT_TRUE(CBrowserCommand::FindDesktopFile("../plain.desktop").empty());
}

TEST(CBrowserCommandTest, OnlyTheDesktopEntryGroupCounts)
{
    DesktopFiles files;
    // Exec from a [Desktop Action] group is ignored, as are localised Name[de] keys; the trailing
    // \r is stripped from the value.
    const auto file = files.Add("web.desktop",
                                "[Desktop Action new]\nExec=web --new %u\n"
                                "[Desktop Entry]\nName=Web\nName[de]=Netz\nExec=web %u\r\n");
    std::string exec, name;
    ASSERT_TRUE(CBrowserCommand::ReadDesktopEntry(file, &exec, &name));
    EXPECT_EQ(exec, "web %u");
    EXPECT_EQ(name, "Web");

    const auto noExec = files.Add("noexec.desktop", "[Desktop Entry]\nName=Nothing\n");
    EXPECT_FALSE(CBrowserCommand::ReadDesktopEntry(noExec, &exec, &name));
}

TEST(CBrowserCommandTest, DefaultDesktopIdIsTheFirstOneNamed)
{
    struct Case {
        const char* answer;
        bool ok;
        const char* expected;
    };
    // The id is the text before the first ';' with the newline removed; an empty answer, or one
    // holding a path, is rejected.
    const Case cases[] = {
        {"web.desktop\n", true, "web.desktop"},
        {"web.desktop;other.desktop\n", true, "web.desktop"},
        {"\n", false, ""},
        {"../../evil.desktop\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        FakeLauncher launcher;
        launcher.m_strMimeAnswer = c.answer;
        std::string id;
        EXPECT_EQ(CBrowserCommand::QueryDefaultDesktopId(launcher, &id), c.ok);
        if (c.ok) {
            EXPECT_EQ(id, c.expected);
        }
    }
}

} // namespace
