#ifndef TERSIVA_UPDATE_UPDATECHECKCLI_H
#define TERSIVA_UPDATE_UPDATECHECKCLI_H

#include <iosfwd>

/// Exit codes of the batch update check.
enum UpdateCheckExit { kUpdateCheckNotNewer = 0, kUpdateCheckFailed = 1, kUpdateCheckNewer = 3 };

/// The update check without windows, for scripts: fetches the file named by
/// GetUpdateCheckUrl() and prints the outcome. A newer version: the offer
/// without its closing question, then the INFO address, on `out`; no newer
/// version: "Sorry, no new version available." on `out`; a failed retrieval:
/// the failure text and the agent's error code on `err`. Never dials up.
int RunUpdateCheckCli(std::ostream& out, std::ostream& err);

#endif
