#ifndef TERSIVA_PLATFORM_GUI_USERDIALOGS_H
#define TERSIVA_PLATFORM_GUI_USERDIALOGS_H

#include <QString>
#include <deque>
#include <vector>

class QWidget;

/// The one seam through which the program asks the user something: message
/// boxes (also the validation prompts) and the folder chooser. Tests switch
/// it to scripted mode, queue answers and read what would have been shown,
/// without a display.
class UserDialogs {
public:
    enum Icon { NoIcon, Information, Warning, Error, Question };
    enum Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    /// The classic dialog-result numbers.
    enum Answer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

    struct MessageRecord {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
    };
    struct FolderRequest {
        QString title;
        QString initialFolder;
    };

    /// Shows a modal message box owned by `parent` and returns the Answer.
    static int MessageBox(QWidget* parent, const QString& text, const QString& caption, Icon icon,
                          Buttons buttons = Ok);

    /// Asks for a folder; an empty result means the user cancelled.
    static QString ChooseFolder(QWidget* parent, const QString& title, const QString& initialFolder);

    /// Short system sound for a failed action.
    static void Beep();

    // --- scripted mode, for tests --------------------------------------
    static void SetScripted(bool scripted);
    static bool IsScripted();
    /// Next message box answers with `answer`; without one queued, a scripted
    /// box answers with its first button (Ok or Yes).
    static void SetNextAnswer(int answer);
    /// Next folder chooser returns `folder` (empty: cancelled); without one
    /// queued, a scripted chooser cancels.
    static void SetNextFolder(const QString& folder);
    static const std::vector<MessageRecord>& Messages();
    static const std::vector<FolderRequest>& FolderRequests();
    static int BeepCount();
    static void ClearRecords();

private:
    static bool s_bScripted;
    static std::deque<int> s_answers;
    static std::deque<QString> s_folders;
    static std::vector<MessageRecord> s_messages;
    static std::vector<FolderRequest> s_folderRequests;
    static int s_nBeeps;
};

#endif
