#ifndef TERSIVA_UPDATE_UPDATECHECKCOMMAND_H
#define TERSIVA_UPDATE_UPDATECHECKCOMMAND_H

#include <string>

class ProcessLauncher;
class QWidget;

/// The "Check for new version" command: fetches the version-information file
/// (GetUpdateCheckUrl()) behind a small progress window, then tells the
/// outcome in a message box owned by `parent`. A newer version is always
/// offered, and Yes opens its INFO page in the browser; "no newer version"
/// and a failure are shown only when `bReport` is set. `bNoDial` set: the
/// agent never asks for a dial-up. Blocks until the user has answered.
void CheckForNewVersion(QWidget* parent, bool bNoDial, bool bReport);
/// The same, starting the browser through `launcher`.
void CheckForNewVersion(QWidget* parent, bool bNoDial, bool bReport, ProcessLauncher& launcher);

/// The agent's progress callback: steps the bar of the CVersionCheckDlg in
/// `pWindow` and shows the phase's text (phases 0..3; others only step).
/// Null window: nothing. Always true.
bool VersionCheckProgress(int nPhase, void* pWindow);

/// Opens `strAddress` in the user's browser: xdg-open, else "gio open", each
/// started without a shell with the address as one argument. Anything but an
/// http or https address is refused. True when a browser command started.
bool OpenWebAddress(ProcessLauncher& launcher, const std::string& strAddress);

#endif
