/*
 * Runs the interactive update check. CheckForNewVersion builds an agent for the configured address
 * and shows a progress window, which the agent steps through VersionCheckProgress while it
 * retrieves. It then reports the outcome in message boxes and may pass the INFO address to
 * OpenWebAddress. The agent reaches the window only through the callback pointer, which is set
 * just before retrieval and cleared right after.
 */
#include "update/UpdateCheckCommand.h"

#include "platform/ProcessLauncher.h"
#include "platform/gui/UserDialogs.h"
#include "update/CUpdateAgent.h"
#include "update/CVersionCheckDlg.h"
#include "update/CVersionResource.h"
#include "update/UpdateCheckTexts.h"
#include "update/UpdateCheckUrl.h"

#include <QApplication>
#include <QProgressBar>

#include <memory>

namespace {

/// Wait cursor for the whole command, message box and browser start included.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

bool VersionCheckProgress(int nPhase, void* pWindow)
{
    if (!pWindow)
        return true;
    auto* window = static_cast<CVersionCheckDlg*>(pWindow);
    window->StepIt();
    if (const char* text = UpdateCheckTexts::PhaseText(nPhase)) {
        window->m_strStatus = Text(text);
        window->UpdateStatus();
    }
    window->PaintNow();
    return true;
}

bool OpenWebAddress(ProcessLauncher& launcher, const std::string& strAddress)
{
    // The address comes from a file on the network: only a web page may be
    // opened, never a local file, a program or an option of the opener.
    if (!IsWebAddress(strAddress))
        return false;
    if (launcher.StartDetached({"xdg-open", strAddress}, nullptr))
        return true;
    // gio is tried only when xdg-open could not be started.
    return launcher.StartDetached({"gio", "open", strAddress}, nullptr);
}

void CheckForNewVersion(QWidget* parent, bool bNoDial, bool bReport)
{
    ProcessLauncher launcher;
    CheckForNewVersion(parent, bNoDial, bReport, launcher);
}

void CheckForNewVersion(QWidget* parent, bool bNoDial, bool bReport, ProcessLauncher& launcher)
{
    const std::string url = GetUpdateCheckUrl();
    CUpdateAgent agent(url.c_str(), CVersionResource::kOwnModule);
    // Declared after the agent, so it is destroyed first, and the cursor comes back on every
    // return path.
    WaitCursor waitCursor;

    bool ok = false;
    {
        // The block scope removes the progress window before any message box appears.
        auto window = std::make_unique<CVersionCheckDlg>(parent);
        window->Create();
        window->SetRange(0, agent.GetProgressSteps());
        window->PaintNow();
        agent.SetProgressCallback(&VersionCheckProgress, window.get());
        ok = agent.RetrieveVersionInfo(bNoDial);
        // Cleared before the window is destroyed at the end of the block, so the agent keeps no
        // pointer to a dead window.
        agent.SetProgressCallback(nullptr, nullptr);
    }

    const QString caption = Text(UpdateCheckTexts::kCaption);
    if (!ok) {
        if (bReport)
            UserDialogs::MessageBox(parent, Text(UpdateCheckTexts::kFailure), caption, UserDialogs::NoIcon,
                                    UserDialogs::Ok);
        return;
    }
    if (!agent.IsNewVersionAvailable()) {
        if (bReport)
            UserDialogs::MessageBox(parent, Text(UpdateCheckTexts::kNoNewVersion), caption, UserDialogs::NoIcon,
                                    UserDialogs::Ok);
        return;
    }
    VersionFileInfo info;
    agent.GetVersionInfo(&info);
    // With the closing question, since this box asks Yes or No.
    const QString offer = QString::fromUtf8(UpdateCheckTexts::FormatNewVersion(info, true));
    if (UserDialogs::MessageBox(parent, offer, caption, UserDialogs::NoIcon, UserDialogs::YesNo)
        == UserDialogs::AnswerYes)
        OpenWebAddress(launcher, info.m_szInfo);
}
