/*
 * Holds the program's start-up logic. ParseCommandLine turns the arguments into a folder and two
 * flags. AnswerWithoutWindow uses those flags to print help or the version before any window
 * exists. The constructors keep only the folder. InitInstance then sets the application's identity
 * and icon and runs CMainDlg modally with that folder. The argc/argv overloads skip argv[0] and
 * decode each argument with the platform's file-name encoding.
 */
#include "app/CMainApp.h"

#include "app/CMainDlg.h"
#include "app/ProgramArtwork.h"
#include "update/UpdateCheckCommand.h"

#include "TersivaVersion.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <ostream>

namespace {

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    return args;
}

} // namespace

CMainApp::CommandLineInfo CMainApp::ParseCommandLine(const QStringList& args)
{
    CommandLineInfo info;
    bool bOptionsEnded = false;
    bool bHaveFolder = false;
    for (const QString& arg : args) {
        // Only the first "--" ends the options; a later "--" is taken as the folder or ignored.
        if (!bOptionsEnded && arg == QLatin1String("--")) {
            bOptionsEnded = true;
        } else if (!bOptionsEnded && arg.startsWith('-')) {
            if (arg == QLatin1String("--help"))
                info.m_bShowHelp = true;
            else if (arg == QLatin1String("--version"))
                info.m_bShowVersion = true;
        } else if (!bHaveFolder) {
            bHaveFolder = true;
            info.m_strFolder = arg;
        }
    }
    // The folder is kept in the histories and settings; a relative one would
    // point elsewhere at the next start.
    if (!info.m_strFolder.isEmpty() && QDir::isRelativePath(info.m_strFolder))
        info.m_strFolder = QDir::cleanPath(QDir::current().absoluteFilePath(info.m_strFolder));
    return info;
}

bool CMainApp::AnswerWithoutWindow(const QStringList& args, std::ostream& out)
{
    const CommandLineInfo info = ParseCommandLine(args);
    // Help is checked first, so a command line that has both --help and --version prints only the
    // usage text.
    if (info.m_bShowHelp) {
        out << "Usage: tersiva [--help] [--version] [--] [FOLDER]\n"
               "Makes the HTML files of a web site smaller. Opens the main window, with\n"
               "FOLDER as the folder to compress if one is named.\n"
               "\n"
               "  --help     show this text and end\n"
               "  --version  show the program's version and end\n"
               "  --         end of options: the next argument is the folder, even if it\n"
               "             begins with \"-\"\n";
        return true;
    }
    if (info.m_bShowVersion) {
        out << "Tersiva " TERSIVA_VERSION_STRING "\n";
        return true;
    }
    return false;
}

bool CMainApp::AnswerWithoutWindow(int argc, char** argv, std::ostream& out)
{
    return AnswerWithoutWindow(ArgumentsOf(argc, argv), out);
}

CMainApp::CMainApp(int argc, char** argv)
    : CMainApp(ArgumentsOf(argc, argv))
{
}

CMainApp::CMainApp(const QStringList& args)
    : m_strCommandLineFolder(ParseCommandLine(args).m_strFolder)
{
}

bool CMainApp::InitInstance()
{
    QApplication::setApplicationName(QStringLiteral("Tersiva"));
    QApplication::setApplicationVersion(QStringLiteral(TERSIVA_VERSION_STRING));
    // Lets the desktop match the windows with res/tersiva.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tersiva"));
    QApplication::setWindowIcon(ProgramArtwork::ProgramIcon());
    CMainDlg dlg(m_strCommandLineFolder);
    // The dialog's result is not used, because the program ends when the dialog closes either way.
    dlg.DoModal();
    return false;
}

void CMainApp::CheckForNewVersion(QWidget* parent, bool bNoDial, bool bReport)
{
    ::CheckForNewVersion(parent, bNoDial, bReport);
}
