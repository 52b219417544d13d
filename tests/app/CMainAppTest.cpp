/*
 * Checks CMainApp's command-line handling. The folder is the first argument that does not start
 * with a dash, or any argument after "--", and a relative folder is made absolute against the
 * current directory. --help and --version set flags, and later folders are ignored.
 * AnswerWithoutWindow writes usage or version text to a stream and returns whether the app may
 * stop without opening a window.
 */
#include "app/CMainApp.h"

#include <QDir>
#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(MainAppTest, CommandLineNamesTheFirstNonOptionAsFolder)
{
    // Relative folders resolve against the working directory at test time, e.g. "site/www" becomes
    // cwd + "/site/www".
    const QString cwd = QDir::currentPath();
    struct Row {
        const char* name;
        QStringList args;
        QString folder;
        bool bHelp;
        bool bVersion;
    } rows[] = {
        {"no arguments", {}, "", false, false},
        {"absolute folder", {"/srv/site"}, "/srv/site", false, false},
        {"a path's slash is no option sign", {"/"}, "/", false, false},
        {"options are skipped, later folders ignored", {"-x", "--geometry=1", "/srv/a", "/srv/b"}, "/srv/a", false, false},
        {"folder with blanks", {"/srv/my site"}, "/srv/my site", false, false},
        {"relative folder is made absolute", {"site/www"}, cwd + "/site/www", false, false},
        {"-- ends the options", {"--", "-dash"}, cwd + "/-dash", false, false},
        {"--help after -- is a folder", {"--", "--help"}, cwd + "/--help", false, false},
        {"--help", {"--help"}, "", true, false},
        {"--version with a folder", {"/srv/a", "--version"}, "/srv/a", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CMainApp::CommandLineInfo info = CMainApp::ParseCommandLine(row.args);
        EXPECT_EQ(info.m_strFolder, row.folder);
        EXPECT_EQ(info.m_bShowHelp, row.bHelp);
        EXPECT_EQ(info.m_bShowVersion, row.bVersion);
        // The constructor must hold the same folder that ParseCommandLine returns, so each row
        // checks both entry points.
        EXPECT_EQ(CMainApp(row.args).GetCommandLineFolder(), row.folder);
    }
}

TEST(MainAppTest, HelpAndVersionAnswerWithoutAWindow)
{
    std::ostringstream help;
    EXPECT_TRUE(CMainApp::AnswerWithoutWindow(QStringList{"--help"}, help));
    EXPECT_NE(help.str().find("Usage: tersiva"), std::string::npos);

    std::ostringstream version;
    EXPECT_TRUE(CMainApp::AnswerWithoutWindow(QStringList{"--version"}, version));
    EXPECT_EQ(version.str(), "Tersiva 2.8.5\n");

    std::ostringstream none;
    // A folder with an unknown option asks for neither help nor version, so the call returns false
    // and writes nothing to the stream.
    EXPECT_FALSE(CMainApp::AnswerWithoutWindow(QStringList{"/srv/site", "-x"}, none));
    EXPECT_TRUE(none.str().empty());
}

} // namespace
