#ifndef TERSIVA_APP_CMAINAPP_H
#define TERSIVA_APP_CMAINAPP_H

#include <QString>
#include <QStringList>

#include <iosfwd>

class QWidget;

/// The application object: reads the command line and runs the main dialog;
/// the program ends when the dialog closes.
///
/// Command line: arguments that begin with "-" are options (paths begin with
/// "/", so "/" is no option sign here); "--" ends the options. The first
/// other argument names the start folder, later ones are ignored. "--help"
/// and "--version" print their answer and end the program without a window;
/// every other option is ignored.
class CMainApp {
public:
    struct CommandLineInfo {
        QString m_strFolder;
        bool m_bShowHelp = false;
        bool m_bShowVersion = false;
    };

    /// `args` without the program's name.
    static CommandLineInfo ParseCommandLine(const QStringList& args);

    /// Answers --help or --version on `out` and returns true; false when the
    /// command line asks for neither. Needs no display.
    static bool AnswerWithoutWindow(const QStringList& args, std::ostream& out);
    static bool AnswerWithoutWindow(int argc, char** argv, std::ostream& out);

    /// `argv` as left by QApplication, which takes out its own options.
    CMainApp(int argc, char** argv);
    explicit CMainApp(const QStringList& args);

    /// Runs the main dialog modally. Returns false: the program then ends.
    bool InitInstance();

    /// The start folder named on the command line, made absolute; empty when none.
    QString GetCommandLineFolder() const { return m_strCommandLineFolder; }

    /// The update check of the "Check for new version" button.
    static void CheckForNewVersion(QWidget* parent, bool bNoDial, bool bReport);

private:
    QString m_strCommandLineFolder;
};

#endif
