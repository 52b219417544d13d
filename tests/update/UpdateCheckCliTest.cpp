/*
 * Tests the text and address helpers behind the command-line update check, and the check itself.
 * The command-line case points the update address, read from an environment variable, at a local
 * HTTP server or at a closed port. It compares exit code, standard output and error output for a
 * newer version, the same version, an error page and an unreachable server.
 */
#include "update/UpdateCheckCli.h"

#include "update/UpdateCheckTexts.h"
#include "update/UpdateCheckUrl.h"

#include "LocalHttpServer.h"
#include "ScopedEnvironment.h"

#include <TersivaVersion.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(UpdateCheckTextsTest, FillsTheOfferWithVersionDateAndSize)
{
    // Only version, size and info are set; the expected text shows the date field starting out
    // empty.
    VersionFileInfo info;
    std::snprintf(info.m_szVersion, sizeof info.m_szVersion, "%s", "3.0");
    // A size holding % and %s must come out unchanged, which shows that values are not used as
    // format strings.
    std::snprintf(info.m_szSize, sizeof info.m_szSize, "%s", "100% %s");
    std::snprintf(info.m_szInfo, sizeof info.m_szInfo, "%s", "http://127.0.0.1/info");
    // The second argument decides whether the closing question is appended.
    EXPECT_EQ(UpdateCheckTexts::FormatNewVersion(info, true),
              "A new version ofTersiva is available.\n\nDetails:\nVersion: \t3.0\nDate: \t\nSize: \t100% %s\n\n"
              "Would you like to go to the Orlentek website ?");
    EXPECT_EQ(UpdateCheckTexts::FormatNewVersion(info, false),
              "A new version ofTersiva is available.\n\nDetails:\nVersion: \t3.0\nDate: \t\nSize: \t100% %s\n\n");
}

TEST(UpdateCheckUrlTest, AcceptsOnlyWebAddresses)
{
    // Only http and https, in any letter case, with a non-empty host and without blanks, line
    // breaks or leading characters, are accepted.
    const struct {
        const char* address;
        bool bWeb;
    } cases[] = {
        {"http://www.example.org/tersiva/3.0.html", true},
        {"HTTPS://127.0.0.1:8080/info?a=b#c", true},
        {"http://x", true},
        {"", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"www.example.org", false},
        {"-http://x", false},
        {" http://x", false},
        {"http://x/a b", false},
        {"http://x/\n--help", false},
        {"ftp://x/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsWebAddress(c.address), c.bWeb);
    }
}

TEST(UpdateCheckUrlTest, EnvironmentOverridesTheBuiltInAddress)
{
    {
        ScopedEnvironment unset(kUpdateUrlVariable, std::nullopt);
        EXPECT_EQ(GetUpdateCheckUrl(), TERSIVA_DEFAULT_UPDATE_URL);
    }
    {
        // An empty variable counts as unset.
        ScopedEnvironment empty(kUpdateUrlVariable, std::string());
        EXPECT_EQ(GetUpdateCheckUrl(), TERSIVA_DEFAULT_UPDATE_URL);
    }
    ScopedEnvironment set(kUpdateUrlVariable, std::string("http://127.0.0.1:9/v"));
    EXPECT_EQ(GetUpdateCheckUrl(), "http://127.0.0.1:9/v");
}

TEST(UpdateCheckCliTest, PrintsTheOutcomeAndExitsWithItsCode)
{
    NoProxyScope noProxy;
    LocalHttpServer server;
    // ClosedPort gives a loopback port that nothing listens on, so the connection is refused at
    // once.
    const std::string closed = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/v";
    // A newer version exits with 3 and prints the offer without the closing question, then the
    // info address on a line of its own. No new version, even behind a 500 page, exits with 0. An
    // unreachable server exits with 1 and writes only to error output.
    const struct {
        const char* name;
        std::string url;
        std::string response;
        int nExit;
        std::string out;
        std::string err;
    } cases[] = {
        {"newer version", server.Url(),
         LocalHttpServer::Answer("[VERSIONINFO]\nVERSION=99.1\nDATE=2030-01-01\nSIZE=3 MB\nINFO=http://127.0.0.1/new\n"),
         3, "A new version ofTersiva is available.\n\nDetails:\nVersion: \t99.1\nDate: \t2030-01-01\nSize: \t3 MB\n\n"
            "http://127.0.0.1/new\n",
         ""},
        {"same version", server.Url(), LocalHttpServer::Answer("[VERSIONINFO]\nVERSION=" TERSIVA_VERSION_STRING "\n"), 0,
         "Sorry, no new version available.\n", ""},
        {"error page", server.Url(), LocalHttpServer::Answer("<html>oops</html>", 500), 0,
         "Sorry, no new version available.\n", ""},
        {"server unreachable", closed, "", 1, "",
         std::string(UpdateCheckTexts::kFailure) + " (error code 8)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetResponse(c.response);
        ScopedEnvironment url(kUpdateUrlVariable, c.url);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunUpdateCheckCli(out, err), c.nExit);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

} // namespace
