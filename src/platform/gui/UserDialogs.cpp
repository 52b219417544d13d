/*
 * Routes every user prompt either to real Qt dialogs or, in scripted mode, to queues and logs held
 * in static members shared by the whole process. In scripted mode MessageBox and ChooseFolder log
 * each request and then pop the oldest queued answer or folder. When that queue is empty they fall
 * back to Yes or Ok, or to an empty (cancelled) folder. Beep counts in both modes but sounds only
 * when not scripted.
 */
#include "platform/gui/UserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

bool UserDialogs::s_bScripted = false;
std::deque<int> UserDialogs::s_answers;
std::deque<QString> UserDialogs::s_folders;
std::vector<UserDialogs::MessageRecord> UserDialogs::s_messages;
std::vector<UserDialogs::FolderRequest> UserDialogs::s_folderRequests;
int UserDialogs::s_nBeeps = 0;

int UserDialogs::MessageBox(QWidget* parent, const QString& text, const QString& caption, Icon icon, Buttons buttons)
{
    if (s_bScripted) {
        // Logged before an answer is chosen, so tests see boxes answered by default too.
        s_messages.push_back({text, caption, icon, buttons});
        if (!s_answers.empty()) {
            const int answer = s_answers.front();
            s_answers.pop_front();
            return answer;
        }
        // YesNo and YesNoCancel give AnswerYes (6); Ok and OkCancel give AnswerOk (1).
        return (buttons == YesNo || buttons == YesNoCancel) ? AnswerYes : AnswerOk;
    }

    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(caption);
    switch (icon) {
    case NoIcon: box.setIcon(QMessageBox::NoIcon); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    case Warning: box.setIcon(QMessageBox::Warning); break;
    case Error: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    case QMessageBox::Cancel: return AnswerCancel;
    // Pressing Ok returns QMessageBox::Ok and lands here as AnswerOk; other closes of a Yes/No box
    // count as AnswerCancel.
    default: return (buttons == Ok) ? AnswerOk : (buttons == OkCancel ? AnswerOk : AnswerCancel);
    }
}

QString UserDialogs::ChooseFolder(QWidget* parent, const QString& title, const QString& initialFolder)
{
    if (s_bScripted) {
        s_folderRequests.push_back({title, initialFolder});
        // An empty queue yields an empty string, which callers read as a cancel.
        if (s_folders.empty())
            return QString();
        const QString folder = s_folders.front();
        s_folders.pop_front();
        return folder;
    }
    return QFileDialog::getExistingDirectory(parent, title, initialFolder, QFileDialog::ShowDirsOnly);
}

void UserDialogs::Beep()
{
    // Counted before the mode check, so scripted tests can assert how many beeps would have
    // sounded.
    ++s_nBeeps;
    if (!s_bScripted)
        QApplication::beep();
}

void UserDialogs::SetScripted(bool scripted) { s_bScripted = scripted; }
bool UserDialogs::IsScripted() { return s_bScripted; }
// Queued answers come out first in, first out and are returned as given, not checked against the
// box's buttons.
void UserDialogs::SetNextAnswer(int answer) { s_answers.push_back(answer); }
void UserDialogs::SetNextFolder(const QString& folder) { s_folders.push_back(folder); }
const std::vector<UserDialogs::MessageRecord>& UserDialogs::Messages() { return s_messages; }
const std::vector<UserDialogs::FolderRequest>& UserDialogs::FolderRequests() { return s_folderRequests; }
int UserDialogs::BeepCount() { return s_nBeeps; }

void UserDialogs::ClearRecords()
{
    // The scripted flag is left as it is; only queues, logs and the beep count are reset.
    s_answers.clear();
    s_folders.clear();
    s_messages.clear();
    s_folderRequests.clear();
    s_nBeeps = 0;
}
