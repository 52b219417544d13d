/*
 * Runs the update check once for scripts: the agent fetches the version file, and each of its
 * three outcomes gets its own exit code and output stream.
 */
#include "update/UpdateCheckCli.h"

#include "update/CUpdateAgent.h"
#include "update/CVersionResource.h"
#include "update/UpdateCheckTexts.h"
#include "update/UpdateCheckUrl.h"

#include <ostream>

int RunUpdateCheckCli(std::ostream& out, std::ostream& err)
{
    const std::string url = GetUpdateCheckUrl();
    CUpdateAgent agent(url.c_str(), CVersionResource::kOwnModule);
    // True here is the no-dial flag.
    if (!agent.RetrieveVersionInfo(true)) {
        err << UpdateCheckTexts::kFailure << " (error code " << agent.GetErrorCode() << ")\n";
        return kUpdateCheckFailed;
    }
    if (!agent.IsNewVersionAvailable()) {
        out << UpdateCheckTexts::kNoNewVersion << '\n';
        return kUpdateCheckNotNewer;
    }
    VersionFileInfo info;
    agent.GetVersionInfo(&info);
    out << UpdateCheckTexts::FormatNewVersion(info, false) << info.m_szInfo << '\n';
    return kUpdateCheckNewer;
}
