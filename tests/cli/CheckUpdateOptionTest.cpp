/*
 * Tests the --check-update command-line option. A local HTTP server is named through
 * TERSIVA_UPDATE_URL, and the exit code is checked: 3 for a newer version, 0 for none, 1 when the
 * request fails, and 2 when the option is misused.
 */
#include "cli/RunCli.h"

#include "LocalHttpServer.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// Runs the command line with in-memory streams, so the output and errors can be searched.
CliResult Cli(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int code = RunCli(args, out, err, false);
    return {code, out.str(), err.str()};
}

// 99.0 is reported as newer, and 1.0 is reported as no new version.
const std::string kNewer = "[VERSIONINFO]\nVERSION=99.0\nINFO=http://127.0.0.1/release.html\n";
const std::string kSame = "[VERSIONINFO]\nVERSION=1.0\nINFO=http://127.0.0.1/release.html\n";

TEST(CheckUpdateOption, ExitCodeTellsNewerSameOrFailed)
{
    LocalHttpServer server;
    ScopedEnvironment url("TERSIVA_UPDATE_URL", server.Url());

    server.SetResponse(LocalHttpServer::Answer(kNewer));
    CliResult newer = Cli({"--check-update"});
    EXPECT_EQ(newer.code, 3);
    EXPECT_NE(newer.out.find("http://127.0.0.1/release.html"), std::string::npos) << newer.out;

    server.SetResponse(LocalHttpServer::Answer(kSame));
    CliResult same = Cli({"--check-update"});
    EXPECT_EQ(same.code, 0);
    EXPECT_NE(same.out.find("no new version"), std::string::npos) << same.out;
    EXPECT_FALSE(server.Requests().empty());

    // A URL on a closed port makes the request fail, which gives exit code 1 and an error message.
    ScopedEnvironment closed("TERSIVA_UPDATE_URL",
                             "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/v.verinfo");
    CliResult failed = Cli({"--check-update"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_FALSE(failed.err.empty());
}

TEST(CheckUpdateOption, TakesNoValueAndIsInTheHelp)
{
    // Giving the option a value is a usage error.
    EXPECT_EQ(Cli({"--check-update=now"}).code, 2);
    EXPECT_NE(Cli({"--help"}).out.find("--check-update"), std::string::npos);
}

} // namespace
