/*
 * Runs CUpdateAgent against a LocalHttpServer and checks what it fetches, parses and reports. The
 * Retrieve helper installs RecordPhase as the progress callback for one RetrieveVersionInfo call,
 * so each case can compare the phases reached, the result and the error code. ScriptedNetworkAgent
 * replaces the connection test and dial-up with scripted answers, and other local subclasses
 * override the program path, URL, agent name and version numbering to show that retrieval goes
 * through those virtual members. Cases cover parsing limits, failure mapping, proxies, dial-up
 * rules, version comparison, text limits and library loading.
 */
#include "update/CUpdateAgent.h"

#include "update/CVersionResource.h"

#include "LocalHttpServer.h"
#include "ScopedEnvironment.h"

#include <TersivaVersion.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Prefix every default agent name starts with; the program name and version are appended in
// parentheses when known.
const std::string kAgentBase = std::string(TERSIVA_MAKER) + " WWW Update Agent 2.2.0.0";

// Defaults differ from any real result, so a field the retrieval never set fails the comparison.
struct Outcome {
    bool bOk = false;
    int nCode = -1;
    std::vector<int> phases;
};

// The user value is the Outcome's phase vector; each reported phase is appended in order, and the
// callback always returns true.
bool RecordPhase(int phase, void* value)
{
    static_cast<std::vector<int>*>(value)->push_back(phase);
    return true;
}

// The callback is cleared before returning so the agent keeps no pointer into this local Outcome's
// vector.
Outcome Retrieve(CUpdateAgent& agent, bool noDial = true)
{
    Outcome outcome;
    agent.SetProgressCallback(&RecordPhase, &outcome.phases);
    outcome.bOk = agent.RetrieveVersionInfo(noDial);
    outcome.nCode = agent.GetErrorCode();
    agent.SetProgressCallback(nullptr, nullptr);
    return outcome;
}

// GetVersionInfo must hand back the caller's buffer; the filled record is then returned as a copy.
VersionFileInfo Record(CUpdateAgent& agent)
{
    VersionFileInfo info;
    EXPECT_EQ(agent.GetVersionInfo(&info), &info);
    return info;
}

// Phases a retrieval reports when it runs to the end; failing cases stop after a prefix of these.
const std::vector<int> kAllPhases = {0, 1, 2, 3};

/// An agent whose network route and dial-up are scripted.
class ScriptedNetworkAgent : public CUpdateAgent {
public:
    using CUpdateAgent::CUpdateAgent;

    /// Answers of the connection tests, in order; true once they run out.
    std::deque<bool> m_connectionAnswers;
    // Result of DialUp unless m_bUseDefaultDial hands the call to the base class.
    bool m_bDialResult = false;
    // Counts every DialUp call, including those delegated to the base class.
    int m_nDialCalls = 0;
    bool m_bUseDefaultDial = false;

protected:
    // Answers are consumed front to back, so a retrieval that tests twice sees the first answer
    // and then the second.
    bool TestConnection() override
    {
        if (m_connectionAnswers.empty())
            return true;
        const bool answer = m_connectionAnswers.front();
        m_connectionAnswers.pop_front();
        return answer;
    }
    bool DialUp() override
    {
        ++m_nDialCalls;
        return m_bUseDefaultDial ? CUpdateAgent::DialUp() : m_bDialResult;
    }
};

/// Restores the library name that later agents load.
class LibraryNameScope {
public:
    explicit LibraryNameScope(const char* name) { CUpdateAgent::SetLibraryName(name); }
    // Passing nullptr on scope exit keeps the chosen library name from reaching agents in later
    // tests.
    ~LibraryNameScope() { CUpdateAgent::SetLibraryName(nullptr); }
};

class CUpdateAgentTest : public ::testing::Test {
protected:
    NoProxyScope m_noProxy;
    LocalHttpServer m_server;
};

// Puts the section header, with CRLF, before the given key lines.
std::string Section(const std::string& lines)
{
    return "[VERSIONINFO]\r\n" + lines;
}

// Each case uses a fresh agent and expects kErrorNone even when the retrieval fails, and an empty
// INFO field. A key found outside a [VERSIONINFO] section, inside a 500 error page, after a NUL
// byte or beyond the read limit leaves the field empty.
TEST_F(CUpdateAgentTest, ReadsWhatTheServerAnswers)
{
    // Bodies whose VERSION line ends exactly at the read limit, or starts there.
    const std::string head = Section("TITLE=t\r\n");
    const std::string line = "VERSION=99.0";
    const std::size_t limit = CUpdateAgent::kReadBufferSize;
    // fillToEnd is limit - head - line bytes long, so VERSION=99.0 ends exactly at byte
    // kReadBufferSize and is still read.
    const std::string fillToEnd = ";" + std::string(limit - head.size() - line.size() - 2, 'x') + "\n";
    const std::string endsAtLimit = head + fillToEnd + line + "\nMORE=" + std::string(3000, 'y');
    // fillToStart is limit - head bytes long, so VERSION begins exactly at the limit and must not
    // be read.
    const std::string fillToStart = ";" + std::string(limit - head.size() - 2, 'x') + "\n";
    const std::string startsAtLimit = head + fillToStart + line + "\n" + std::string(3000, ';');
    ASSERT_EQ(endsAtLimit.find(line) + line.size(), limit);
    ASSERT_EQ(startsAtLimit.find(line), limit);

    // The header promises 500 bytes but sends only the section header and closes, so reading fails
    // after phase 2.
    const std::string shortBody = "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n" + Section("");

    const struct {
        const char* name;
        std::string response;
        bool bOk;
        std::vector<int> phases;
        std::string version;
        std::string title;
        bool bNewer;
    } cases[] = {
        {"newer version", LocalHttpServer::Answer(Section("VERSION=99.0\r\n")), true, kAllPhases, "99.0", "", true},
        {"same version", LocalHttpServer::Answer(Section("VERSION=" TERSIVA_VERSION_STRING "\r\n")), true, kAllPhases,
         TERSIVA_VERSION_STRING, "", false},
        {"no section", LocalHttpServer::Answer("[OTHER]\nVERSION=99.0\nTITLE=t\n"), true, kAllPhases, "", "", false},
        {"error page", LocalHttpServer::Answer("<html><body>VERSION=99.0</body></html>", 500), true, kAllPhases, "", "",
         false},
        {"empty body", LocalHttpServer::Answer(""), true, kAllPhases, "", "", false},
        {"zero byte", LocalHttpServer::Answer(Section("TITLE=t\n") + std::string(1, '\0') + "VERSION=99.0\n"), true,
         kAllPhases, "", "t", false},
        {"key ends at the read limit", LocalHttpServer::Answer(endsAtLimit), true, kAllPhases, "99.0", "t", true},
        {"key beyond the read limit", LocalHttpServer::Answer(startsAtLimit), true, kAllPhases, "", "t", false},
        {"body cut short", shortBody, false, {0, 1, 2}, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.SetResponse(c.response);
        CUpdateAgent agent(m_server.Url().c_str(), CVersionResource::kOwnModule);
        const Outcome outcome = Retrieve(agent);
        EXPECT_EQ(outcome.bOk, c.bOk);
        EXPECT_EQ(outcome.nCode, CUpdateAgent::kErrorNone);
        EXPECT_EQ(outcome.phases, c.phases);
        EXPECT_EQ(agent.IsVersionInfoValid(), c.bOk);
        const VersionFileInfo info = Record(agent);
        EXPECT_EQ(info.m_szVersion, c.version);
        EXPECT_EQ(info.m_szTitle, c.title);
        EXPECT_STREQ(info.m_szInfo, "");
        EXPECT_EQ(agent.IsNewVersionAvailable(), c.bNewer);
    }
}

// The section name and keys match whatever their case, spaces around a value and the quotes around
// INFO are dropped. Values are cut to their field: DATE keeps 19 characters and DETAILS 999 of
// 1200.
TEST_F(CUpdateAgentTest, FillsAllSevenFieldsCutToTheirSize)
{
    m_server.SetResponse(LocalHttpServer::Answer("[VersionInfo]\n"
                                                 "download = http://127.0.0.1/get \n"
                                                 "info=\"http://127.0.0.1/info\"\n"
                                                 "Version=3.0\n"
                                                 "title=Tersiva 3\n"
                                                 "size=1.2 MB\n"
                                                 "date=2024-12-31 23:59:59 CET\n"
                                                 "details=" + std::string(1200, 'd') + "\n"));
    CUpdateAgent agent(m_server.Url().c_str(), CVersionResource::kOwnModule);
    ASSERT_TRUE(Retrieve(agent).bOk);
    const VersionFileInfo info = Record(agent);
    EXPECT_STREQ(info.m_szDownload, "http://127.0.0.1/get");
    EXPECT_STREQ(info.m_szInfo, "http://127.0.0.1/info");
    EXPECT_STREQ(info.m_szVersion, "3.0");
    EXPECT_STREQ(info.m_szTitle, "Tersiva 3");
    EXPECT_STREQ(info.m_szSize, "1.2 MB");
    EXPECT_STREQ(info.m_szDate, "2024-12-31 23:59:59");
    EXPECT_EQ(std::string(info.m_szDetails), std::string(999, 'd'));
}

// Exactly one request is sent. Its User-Agent is the default name, built from the file name of
// /proc/self/exe and the version string, and both no-cache headers must be present.
TEST_F(CUpdateAgentTest, SendsOneUncachedGetWithTheAgentName)
{
    m_server.SetResponse(LocalHttpServer::Answer(Section("VERSION=1.0\n")));
    CUpdateAgent agent(m_server.Url().c_str(), CVersionResource::kOwnModule);
    ASSERT_TRUE(Retrieve(agent).bOk);

    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(std::string(agent.GetAgentName()), kAgentBase + " (" + program + " " + TERSIVA_VERSION_STRING + ")");
    const std::vector<std::string> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /versioninfo/tersivaversion.verinfo HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("\r\nUser-Agent: " + std::string(agent.GetAgentName()) + "\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("\r\nCache-Control: no-cache\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("\r\nPragma: no-cache\r\n"), std::string::npos) << requests[0];
}

TEST_F(CUpdateAgentTest, MapsFailuresToOpenTheAddress)
{
    // Accepts connections but never answers, which produces the timeout case.
    LocalHttpServer silent;
    silent.SetSilent();
    const std::string closed = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/v";
    // A label longer than 63 characters cannot be put into a DNS query, so the
    // resolver fails without sending one; ".invalid" never exists either.
    const std::string unresolvable = "http://" + std::string(70, 'x') + ".nonexistent.invalid/v";
    const struct {
        const char* name;
        std::string url;
        int nCode;
    } cases[] = {
        {"server never answers", silent.Url(), CUpdateAgent::kErrorTimeout},
        {"closed port", closed, CUpdateAgent::kErrorCannotConnect},
        {"unresolvable host", unresolvable, CUpdateAgent::kErrorHostNotResolved},
        {"malformed address", "http://127.0.0.1:99999999/v", CUpdateAgent::kErrorInvalidUrl},
        {"other protocol", "ftp://127.0.0.1:" + std::to_string(silent.Port()) + "/v", CUpdateAgent::kErrorOpenUrlFailed},
        {"local file", "file:///proc/self/status", CUpdateAgent::kErrorOpenUrlFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedNetworkAgent agent(c.url.c_str(), CVersionResource::kOwnModule);
        // Short timeouts keep the silent-server case from waiting long before it reports
        // kErrorTimeout.
        agent.SetTimeouts(2000, 300);
        const Outcome outcome = Retrieve(agent);
        EXPECT_FALSE(outcome.bOk);
        EXPECT_EQ(outcome.nCode, c.nCode);
        EXPECT_EQ(outcome.phases, (std::vector<int>{0, 1}));
        EXPECT_FALSE(agent.IsVersionInfoValid());
    }
    // The refused protocols never reached the listening server.
    EXPECT_EQ(silent.Requests().size(), 1u);
}

TEST_F(CUpdateAgentTest, GoesThroughTheProxyTheEnvironmentNames)
{
    // The proxy (our server) gets the whole address and resolves the host
    // itself, so the made-up name is never looked up here.
    m_server.SetResponse(LocalHttpServer::Answer(Section("VERSION=99.0\n")));
    // Both spellings of the bypass list are removed so nothing exempts the request from the proxy.
    ScopedEnvironment noProxy("no_proxy", std::nullopt);
    ScopedEnvironment noProxyUpper("NO_PROXY", std::nullopt);
    ScopedEnvironment proxy("http_proxy", "http://127.0.0.1:" + std::to_string(m_server.Port()));
    const std::string url = "http://" + std::string(70, 'x') + ".nonexistent.invalid/versioninfo/v.verinfo";
    ScriptedNetworkAgent agent(url.c_str(), CVersionResource::kOwnModule);
    const Outcome outcome = Retrieve(agent);
    EXPECT_TRUE(outcome.bOk);
    EXPECT_EQ(outcome.phases, kAllPhases);
    EXPECT_STREQ(Record(agent).m_szVersion, "99.0");
    const std::vector<std::string> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request line carries the whole address, which is how a proxy receives it.
    EXPECT_EQ(requests[0].rfind("GET " + url + " HTTP/1.1\r\n", 0), 0u) << requests[0];
}

// The connection is tested once before phase 0 and again afterwards; DialUp is tried only when the
// first test fails and dialling is allowed. A request is sent only when everything succeeds, and a
// failure before phase 0 reports no phases.
TEST_F(CUpdateAgentTest, TestsTheConnectionAndDialsOnlyWhenAllowed)
{
    m_server.SetResponse(LocalHttpServer::Answer(Section("VERSION=1.0\n")));
    const struct {
        const char* name;
        std::deque<bool> connection;
        bool bDialResult;
        bool bUseDefaultDial;
        bool bNoDial;
        bool bOk;
        int nCode;
        int nDials;
        std::vector<int> phases;
    } cases[] = {
        {"offline, dialling not allowed", {false}, true, false, true, false, 3, 0, {}},
        {"offline, dial-up fails", {false}, false, false, false, false, 3, 1, {}},
        {"offline, no dial-up on this system", {false}, true, true, false, false, 3, 1, {}},
        {"dialled, gone at second test", {false, false}, true, false, false, false, 4, 1, {0}},
        {"online, gone at second test", {true, false}, true, false, false, false, 3, 0, {0}},
        {"online: no dial-up whatever the flag", {true, true}, true, false, false, true, 0, 0, kAllPhases},
        {"offline, dial-up works", {false, true}, true, false, false, true, 0, 1, kAllPhases},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t requestsBefore = m_server.Requests().size();
        ScriptedNetworkAgent agent(m_server.Url().c_str(), CVersionResource::kOwnModule);
        agent.m_connectionAnswers = c.connection;
        agent.m_bDialResult = c.bDialResult;
        agent.m_bUseDefaultDial = c.bUseDefaultDial;
        const Outcome outcome = Retrieve(agent, c.bNoDial);
        EXPECT_EQ(outcome.bOk, c.bOk);
        EXPECT_EQ(outcome.nCode, c.nCode);
        EXPECT_EQ(agent.m_nDialCalls, c.nDials);
        EXPECT_EQ(outcome.phases, c.phases);
        EXPECT_EQ(m_server.Requests().size() - requestsBefore, c.bOk ? 1u : 0u);
    }
}

// Components compare as numbers, so 2.8.10 is older than 2.9.0, and an empty remote version is
// never newer. 2..8.6 and -1 count as newer, while 2.8.5.0.0.9 does not.
TEST_F(CUpdateAgentTest, ComparesTheOwnVersionWithTheServedOne)
{
    const struct {
        std::string own;
        std::string remote;
        bool bNewer;
    } cases[] = {
        {"2.8.5", "2.8.5", false},
        {"2.8.5", "2.8.6", true},
        {"2.8.5", "2.9", true},
        {"2.8.5", "3", true},
        {"2.8.5", "2.8.4.9", false},
        {"2.9.0", "2.8.10", false},
        {"2.8.5", "2..8.6", true},
        {"2.8.5", "2.8.5.0.0.9", false},
        {"2.8.5", "-1", true},
        {"", "0.0.1", true},
        {"", "", false},
        {"2.8.5", "", false},
        // The VERSION field holds 299 characters: the trailing 1 is cut off.
        {"2.8.5", "2.8.5" + std::string(294, '.') + "1", false},
        {"2.8.5", "2.8.5" + std::string(293, '.') + "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own + " against " + c.remote.substr(0, 20));
        m_server.SetResponse(LocalHttpServer::Answer(Section("VERSION=" + c.remote + "\n")));
        CUpdateAgent agent(m_server.Url().c_str(), CVersionResource::kOwnModule);
        // The default agent name would look up the own version.
        agent.SetAgentName("Probe/1.0");
        agent.SetCurrentVersion(c.own.c_str());
        ASSERT_TRUE(Retrieve(agent).bOk);
        EXPECT_EQ(agent.IsNewVersionAvailable(), c.bNewer);
    }
}

// With no module the own version starts empty, so any served version counts as newer.
// GetCurrentVersion fills it in, and from then on 0.0.1 is no longer newer.
TEST_F(CUpdateAgentTest, OwnVersionIsReadFromTheProgramOnlyWhenAsked)
{
    m_server.SetResponse(LocalHttpServer::Answer(Section("VERSION=0.0.1\n")));
    CUpdateAgent agent(m_server.Url().c_str(), nullptr);
    // The default agent name would look up the own version.
    agent.SetAgentName("Probe/1.0");
    // An unfilled record never reports a new version.
    EXPECT_FALSE(agent.IsNewVersionAvailable());
    ASSERT_TRUE(Retrieve(agent).bOk);
    // No module given: the own version is empty until GetCurrentVersion
    // looks it up, and the comparison does not look it up.
    EXPECT_TRUE(agent.IsNewVersionAvailable());
    EXPECT_STREQ(agent.GetCurrentVersion(), TERSIVA_VERSION_STRING);
    EXPECT_FALSE(agent.IsNewVersionAvailable());

    // A null module is refused and the version already read is kept.
    EXPECT_FALSE(agent.SetVersionModule(nullptr));
    EXPECT_STREQ(agent.GetCurrentVersion(), TERSIVA_VERSION_STRING);
}

// The failed retrieval reports its code but keeps the record, its validity and the newer-version
// result from the earlier success.
TEST_F(CUpdateAgentTest, AFailedRetrievalKeepsTheEarlierRecord)
{
    m_server.SetResponse(LocalHttpServer::Answer(Section("VERSION=99.0\nTITLE=t\n")));
    ScriptedNetworkAgent agent(m_server.Url().c_str(), CVersionResource::kOwnModule);
    ASSERT_TRUE(Retrieve(agent).bOk);

    agent.SetUrl(("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/").c_str());
    const Outcome failed = Retrieve(agent);
    EXPECT_FALSE(failed.bOk);
    EXPECT_EQ(failed.nCode, CUpdateAgent::kErrorCannotConnect);
    EXPECT_TRUE(agent.IsVersionInfoValid());
    EXPECT_STREQ(Record(agent).m_szVersion, "99.0");
    EXPECT_TRUE(agent.IsNewVersionAvailable());

    // Each retrieval starts with a clear code.
    agent.m_connectionAnswers = {false};
    EXPECT_EQ(Retrieve(agent).nCode, CUpdateAgent::kErrorNotConnected);
    agent.SetUrl(m_server.Url().c_str());
    EXPECT_EQ(Retrieve(agent).nCode, CUpdateAgent::kErrorNone);
}

// A missing temporary folder makes the retrieval fail after all phases with no error code and no
// valid record. With an existing folder the retrieval succeeds and leaves the folder empty.
TEST_F(CUpdateAgentTest, TemporaryFileFailsOrIsRemoved)
{
    m_server.SetResponse(LocalHttpServer::Answer(Section("VERSION=99.0\n")));
    const fs::path folder = fs::temp_directory_path() / ("tersiva-agent-" + std::to_string(getpid()));
    fs::create_directories(folder);

    CUpdateAgent agent(m_server.Url().c_str(), CVersionResource::kOwnModule);
    agent.SetTempFolder((folder / "missing").string());
    const Outcome failed = Retrieve(agent);
    EXPECT_FALSE(failed.bOk);
    EXPECT_EQ(failed.nCode, CUpdateAgent::kErrorNone);
    EXPECT_EQ(failed.phases, kAllPhases);
    EXPECT_FALSE(agent.IsVersionInfoValid());

    agent.SetTempFolder(folder.string());
    EXPECT_TRUE(Retrieve(agent).bOk);
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

// A missing library is noticed only when retrieving, while a library without the needed entry
// points sets the code at construction. In both cases the address and version are still set,
// nothing is reported and no request is sent.
TEST_F(CUpdateAgentTest, WithoutAUsableLibraryTheAgentStillWorksButCannotRetrieve)
{
    const struct {
        const char* name;
        const char* library;
        int nCodeAfterLoad;
        int nCode;
    } cases[] = {
        {"library missing", "libtersiva-no-such-library.so.0", CUpdateAgent::kErrorNone,
         CUpdateAgent::kErrorLibraryNotLoaded},
        {"entry points missing", "libm.so.6", CUpdateAgent::kErrorEntryPointMissing,
         CUpdateAgent::kErrorEntryPointMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryNameScope library(c.library);
        CUpdateAgent agent(m_server.Url().c_str(), CVersionResource::kOwnModule);
        EXPECT_EQ(agent.GetErrorCode(), c.nCodeAfterLoad);
        EXPECT_STREQ(agent.GetUrl(), m_server.Url().c_str());
        EXPECT_STREQ(agent.GetCurrentVersion(), TERSIVA_VERSION_STRING);
        EXPECT_FALSE(agent.IsLibraryReady());
        const Outcome outcome = Retrieve(agent, false);
        EXPECT_FALSE(outcome.bOk);
        EXPECT_EQ(outcome.nCode, c.nCode);
        EXPECT_TRUE(outcome.phases.empty());
    }
    EXPECT_TRUE(m_server.Requests().empty());

    // Loading again starts from scratch: the address and version are forgotten.
    CUpdateAgent agent(m_server.Url().c_str(), CVersionResource::kOwnModule);
    // A successful load resets the agent, so the address given to the constructor is gone.
    EXPECT_TRUE(agent.LoadInternetLibrary());
    EXPECT_STREQ(agent.GetUrl(), "");
}

// Null is refused and the old value kept; longer texts are cut, the address and agent name to 2083
// characters and the version to 299.
TEST_F(CUpdateAgentTest, SettersCutLongTextsAndIgnoreNull)
{
    CUpdateAgent agent("http://127.0.0.1:1/", CVersionResource::kOwnModule);
    EXPECT_FALSE(agent.SetUrl(nullptr));
    EXPECT_STREQ(agent.GetUrl(), "http://127.0.0.1:1/");
    EXPECT_TRUE(agent.SetUrl(std::string(3000, 'u').c_str()));
    EXPECT_EQ(std::string(agent.GetUrl()), std::string(2083, 'u'));

    EXPECT_FALSE(agent.SetCurrentVersion(nullptr));
    EXPECT_STREQ(agent.GetCurrentVersion(), TERSIVA_VERSION_STRING);
    EXPECT_TRUE(agent.SetCurrentVersion(std::string(400, '1').c_str()));
    EXPECT_EQ(std::string(agent.GetCurrentVersion()), std::string(299, '1'));

    EXPECT_TRUE(agent.SetAgentName(std::string(3000, 'a').c_str()));
    EXPECT_EQ(std::string(agent.GetAgentName()), std::string(2083, 'a'));
    EXPECT_EQ(agent.GetProgressSteps(), 3);
}

// Without a slash in the program path, or with no path, only the base name is used. Setting null
// first leaves the name empty, and the default name is then not built.
TEST_F(CUpdateAgentTest, DefaultAgentName)
{
    struct PathAgent : CUpdateAgent {
        using CUpdateAgent::CUpdateAgent;
        std::string m_strPath;
        std::string GetProgramFilePath() override { return m_strPath; }
    };
    const struct {
        const char* name;
        std::string path;
        bool bSetNullFirst;
        std::string expected;
    } cases[] = {
        {"program path", "/opt/tersiva/bin/tersiva", false, kAgentBase + " (tersiva " TERSIVA_VERSION_STRING ")"},
        {"path without a slash", "tersiva", false, kAgentBase},
        {"unknown path", "", false, kAgentBase},
        {"name set to null first", "/opt/tersiva/bin/tersiva", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathAgent agent("http://127.0.0.1:1/", CVersionResource::kOwnModule);
        agent.m_strPath = c.path;
        if (c.bSetNullFirst) {
            EXPECT_FALSE(agent.SetAgentName(nullptr));
        }
        EXPECT_EQ(std::string(agent.GetAgentName()), c.expected);
        // Composed once: a later change of the path does not matter.
        agent.m_strPath = "/other/name";
        EXPECT_EQ(std::string(agent.GetAgentName()), c.expected);
    }
}

TEST_F(CUpdateAgentTest, RetrievalAsksTheOverridableOperations)
{
    // Overrides the address, agent name and version numbering to show that retrieval and
    // comparison call these virtual members.
    struct OverridingAgent : ScriptedNetworkAgent {
        using ScriptedNetworkAgent::ScriptedNetworkAgent;
        std::string m_strUrl;
        const char* GetUrl() override { return m_strUrl.c_str(); }
        const char* GetAgentName() override { return "Probe/1.0"; }
        // Numbers are subtracted from the maximum 32-bit value, so served version 0.1 ranks above
        // the program's own version.
        std::uint32_t VersionToNumber(const char* version, const char*) override
        {
            // Reversed order: a lower version counts as newer.
            return 0xFFFFFFFFu - CUpdateAgent::VersionToNumber(version, ".");
        }
    };
    m_server.SetResponse(LocalHttpServer::Answer(Section("VERSION=0.1\n")));
    // This constructor address is never used because GetUrl returns m_strUrl instead.
    OverridingAgent agent("http://127.0.0.1:1/unused", CVersionResource::kOwnModule);
    agent.m_strUrl = m_server.Url("/elsewhere");
    ASSERT_TRUE(Retrieve(agent).bOk);
    const std::vector<std::string> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /elsewhere ", 0), 0u);
    EXPECT_NE(requests[0].find("\r\nUser-Agent: Probe/1.0\r\n"), std::string::npos);
    EXPECT_TRUE(agent.IsNewVersionAvailable());
}

} // namespace
