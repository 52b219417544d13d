/*
 * Fetches a small version description over HTTP with a curl library opened at run time, and
 * compares its version with the program's own. The constructor loads the library, resolving each
 * entry point into Library, then stores the URL and the version module. RetrieveVersionInfo checks
 * that a network is usable and sets up one easy handle whose body and header callbacks share a
 * RequestState. It performs the request and passes the start of the body to StoreAndParse, which
 * writes it to a temporary file, reads it back and reads the VERSIONINFO keys into m_versionInfo.
 * Progress phases go to an optional callback, and failures leave a code in m_nErrorCode.
 */
#include "update/CUpdateAgent.h"

#include "update/CVersionResource.h"
#include "update/NoCaseText.h"
#include "update/ReadProfileString.h"
#include "update/VersionTextToNumber.h"

#include <TersivaVersion.h>

#include <curl/curl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

/// The HTTP library's entry points; only curl's types and constants are
/// taken from its header, the library itself is never linked.
struct CUpdateAgent::Library {
    // The dlopen handle, null when nothing is loaded; UnloadInternetLibrary resets it and every
    // function pointer together by assigning a fresh Library.
    void* m_pHandle = nullptr;
    // True only when curl_global_init returned CURLE_OK, so the global cleanup runs only after a
    // successful init.
    bool m_bGlobalInit = false;
    CURLcode (*m_pfnGlobalInit)(long) = nullptr;
    void (*m_pfnGlobalCleanup)() = nullptr;
    CURL* (*m_pfnEasyInit)() = nullptr;
    // Variadic like curl's own, so each option's argument must have the type curl expects; hence
    // the L suffix on the numbers passed below.
    CURLcode (*m_pfnEasySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*m_pfnEasyPerform)(CURL*) = nullptr;
    void (*m_pfnEasyCleanup)(CURL*) = nullptr;
    curl_slist* (*m_pfnSlistAppend)(curl_slist*, const char*) = nullptr;
    void (*m_pfnSlistFreeAll)(curl_slist*) = nullptr;

    // A library lacking any one of the eight symbols counts as unusable; IsLibraryReady reports it
    // as kErrorEntryPointMissing.
    bool HasEntryPoints() const
    {
        return m_pfnGlobalInit && m_pfnGlobalCleanup && m_pfnEasyInit && m_pfnEasySetopt && m_pfnEasyPerform
            && m_pfnEasyCleanup && m_pfnSlistAppend && m_pfnSlistFreeAll;
    }
};

namespace {

/// The agent's own name and version, kept from the original update agent so
/// that the maker's server logs stay comparable.
constexpr const char* kAgentBaseName = TERSIVA_MAKER " WWW Update Agent 2.2.0.0";
// The section whose keys StoreAndParse reads from the downloaded text.
constexpr const char* kVersionSection = "VERSIONINFO";
// A body never exceeds the request buffer, so the temporary file holds at most this many bytes.
constexpr std::size_t kMaxBodyFileBytes = CUpdateAgent::kReadBufferSize;

// A function-local static shared by every agent; a new name takes effect at the next
// LoadInternetLibrary.
std::string& LibraryName()
{
    static std::string name = CUpdateAgent::kDefaultLibraryName;
    return name;
}

// Keeps at most fieldSize - 1 characters, as a C field of that size with its terminator would:
// fieldSize 4 and "1.2.3" give "1.2".
std::string Truncated(const char* text, std::size_t fieldSize)
{
    return std::string(text, strnlen(text, fieldSize - 1));
}

// A symbol that dlsym cannot find leaves the pointer null, which HasEntryPoints then rejects.
template <class T>
void Resolve(void* library, const char* name, T* function)
{
    *function = reinterpret_cast<T>(dlsym(library, name));
}

/// What one request gathers while curl runs.
struct RequestState {
    // Lets OnHeader report the Retrieving phase through the agent.
    CUpdateAgent* m_pAgent = nullptr;
    char m_buffer[CUpdateAgent::kReadBufferSize] = {};
    std::size_t m_nReceived = 0;
    // Set when the body outgrew the buffer; the write error curl then returns is treated as a
    // successful read.
    bool m_bFull = false;
    // Set by the first header line, so Retrieving is reported once even across redirects; it also
    // tells a failure before any answer from one after it.
    bool m_bResponseStarted = false;
};

// Appends each chunk of size * count bytes up to the buffer's end. With room for 10 more bytes, a
// 30-byte chunk copies 10 and returns 0, and curl ends the transfer with CURLE_WRITE_ERROR.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* state = static_cast<RequestState*>(user);
    const std::size_t bytes = size * count;
    const std::size_t room = sizeof state->m_buffer - state->m_nReceived;
    const std::size_t taken = std::min(bytes, room);
    std::memcpy(state->m_buffer + state->m_nReceived, data, taken);
    state->m_nReceived += taken;
    if (taken < bytes) {
        // Only the start of the body is used; stop the transfer here.
        state->m_bFull = true;
        return 0;
    }
    return bytes;
}

// The header text is ignored; only the arrival of the first line matters.
std::size_t OnHeader(char* /*data*/, std::size_t size, std::size_t count, void* user)
{
    auto* state = static_cast<RequestState*>(user);
    if (!state->m_bResponseStarted) {
        state->m_bResponseStarted = true;
        state->m_pAgent->NotifyProgress(CUpdateAgent::kPhaseRetrieving);
    }
    return size * count;
}

std::string HostOf(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return std::string();
    std::string authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The last '@' ends the user part, so an '@' inside the user part still leaves the right host.
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    std::string host;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        // A bracket that is never closed gives an empty host.
        host = close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    std::transform(host.begin(), host.end(), host.begin(), FoldCase);
    return host;
}

bool IsLoopbackHost(const std::string& host)
{
    // Longer than 10 characters, so ".localhost" alone does not match, while "a.localhost" does.
    if (host == "localhost" || (host.size() > 10 && host.ends_with(".localhost")))
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

/// An interface that is up and has an address that can reach beyond the link.
bool HasUsableInterface()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    // Stops at the first usable entry; address families other than IPv4 and IPv6 leave found
    // unchanged.
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP)
            || !(entry->ifa_flags & IFF_RUNNING))
            continue;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            found = (ntohl(address->sin_addr.s_addr) >> 16) != 0xA9FE; // not 169.254/16
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            found = !IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr);
        }
    }
    freeifaddrs(list);
    return found;
}

// Codes without a match, including those from a failed setopt, become kErrorOpenUrlFailed.
int ErrorCodeFromCurl(int result)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return CUpdateAgent::kErrorHostNotResolved;
    case CURLE_OPERATION_TIMEDOUT:
        return CUpdateAgent::kErrorTimeout;
    case CURLE_URL_MALFORMAT:
        return CUpdateAgent::kErrorInvalidUrl;
    case CURLE_COULDNT_CONNECT:
        return CUpdateAgent::kErrorCannotConnect;
    default:
        return CUpdateAgent::kErrorOpenUrlFailed;
    }
}

bool WriteAll(int fd, const char* data, std::size_t length)
{
    // Writes interrupted by a signal are retried and partial writes continued; any other error or
    // a write of 0 bytes fails.
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAll(const std::string& path, std::string* text)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // One byte larger than any body written, so a whole file fits in a single fread.
    char buffer[kMaxBodyFileBytes + 1];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    text->assign(buffer, got);
    return ok;
}

} // namespace

CUpdateAgent::CUpdateAgent(const char* pszUrl, const char* pszVersionModule)
    : m_pLibrary(std::make_unique<Library>())
{
    // The constructor's calls are not virtual: they set this class's state.
    CUpdateAgent::LoadInternetLibrary();
    // These calls must follow the load, because LoadInternetLibrary clears the URL and the version
    // module.
    CUpdateAgent::SetUrl(pszUrl);
    CUpdateAgent::SetVersionModule(pszVersionModule);
    CUpdateAgent::SetProgressCallback(nullptr, nullptr);
}

CUpdateAgent::~CUpdateAgent()
{
    UnloadInternetLibrary();
}

void CUpdateAgent::SetLibraryName(const char* pszName)
{
    // A null name restores the default; the library already loaded stays in use.
    LibraryName() = pszName ? pszName : kDefaultLibraryName;
}

std::string CUpdateAgent::GetLibraryName()
{
    return LibraryName();
}

void CUpdateAgent::UnloadInternetLibrary()
{
    // Can be called repeatedly: after the first call the handle is null and only the reset
    // remains.
    if (m_pLibrary->m_pHandle) {
        if (m_pLibrary->m_bGlobalInit)
            m_pLibrary->m_pfnGlobalCleanup();
        dlclose(m_pLibrary->m_pHandle);
    }
    *m_pLibrary = Library();
}

bool CUpdateAgent::LoadInternetLibrary()
{
    // Resets the whole agent, not only the library: the URL, the names and the versions are
    // cleared and must be set again.
    UnloadInternetLibrary();
    m_strUrl.clear();
    m_strAgentName.clear();
    m_strCurrentVersion.clear();
    m_strVersionModule.clear();
    m_bHasVersionModule = false;
    m_bVersionInfoValid = false;
    m_bBuildDefaultName = true;
    SetErrorCode(kErrorNone);

    Library& library = *m_pLibrary;
    library.m_pHandle = dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
    // A failed dlopen returns with the code still kErrorNone; IsLibraryReady sets
    // kErrorLibraryNotLoaded at the next retrieval.
    if (!library.m_pHandle)
        return false;
    Resolve(library.m_pHandle, "curl_global_init", &library.m_pfnGlobalInit);
    Resolve(library.m_pHandle, "curl_global_cleanup", &library.m_pfnGlobalCleanup);
    Resolve(library.m_pHandle, "curl_easy_init", &library.m_pfnEasyInit);
    Resolve(library.m_pHandle, "curl_easy_setopt", &library.m_pfnEasySetopt);
    Resolve(library.m_pHandle, "curl_easy_perform", &library.m_pfnEasyPerform);
    Resolve(library.m_pHandle, "curl_easy_cleanup", &library.m_pfnEasyCleanup);
    Resolve(library.m_pHandle, "curl_slist_append", &library.m_pfnSlistAppend);
    Resolve(library.m_pHandle, "curl_slist_free_all", &library.m_pfnSlistFreeAll);
    if (!IsLibraryReady())
        return false;
    // Paired with the cleanup before unloading, so nothing of the library's
    // global state outlives it.
    library.m_bGlobalInit = library.m_pfnGlobalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    // True even when the global init failed; m_bGlobalInit then stays false and no cleanup is
    // called.
    return true;
}

bool CUpdateAgent::IsLibraryReady()
{
    if (!m_pLibrary->m_pHandle) {
        SetErrorCode(kErrorLibraryNotLoaded);
        return false;
    }
    if (!m_pLibrary->HasEntryPoints()) {
        SetErrorCode(kErrorEntryPointMissing);
        return false;
    }
    return true;
}

bool CUpdateAgent::IsVersionInfoValid()
{
    return m_bVersionInfoValid;
}

bool CUpdateAgent::IsNewVersionAvailable()
{
    VersionFileInfo info;
    GetVersionInfo(&info);
    // Uses the stored version as it is, without the lazy read GetCurrentVersion does; the remote
    // version must be strictly greater.
    const std::uint32_t own = VersionToNumber(m_strCurrentVersion.c_str(), ".");
    const std::uint32_t remote = VersionToNumber(info.m_szVersion, ".");
    return own < remote;
}

bool CUpdateAgent::SetCurrentVersion(const char* pszVersion)
{
    if (!pszVersion)
        return false;
    m_strCurrentVersion = Truncated(pszVersion, kVersionSize);
    return true;
}

bool CUpdateAgent::SetVersionModule(const char* pszModule)
{
    // A null module keeps the earlier one; once any module was set, each call reads the own
    // version again. Only a non-null argument returns true.
    if (pszModule) {
        m_strVersionModule = pszModule;
        m_bHasVersionModule = true;
    }
    if (m_bHasVersionModule)
        ReadOwnVersion();
    return pszModule != nullptr;
}

void CUpdateAgent::ReadOwnVersion()
{
    CVersionResource resource;
    resource.OpenModule(m_bHasVersionModule ? m_strVersionModule.c_str() : nullptr);
    // A null value from the resource leaves the stored version unchanged.
    SetCurrentVersion(resource.GetValue("ProductVersion"));
}

const char* CUpdateAgent::GetCurrentVersion()
{
    // While the version stays empty, each call tries to read it again.
    if (m_strCurrentVersion.empty())
        ReadOwnVersion();
    return m_strCurrentVersion.c_str();
}

bool CUpdateAgent::SetAgentName(const char* pszAgentName)
{
    // Any call, even with null, stops GetAgentName from building the default name; null keeps the
    // current name.
    m_bBuildDefaultName = false;
    if (!pszAgentName)
        return false;
    m_strAgentName = Truncated(pszAgentName, kAgentNameSize);
    return true;
}

const char* CUpdateAgent::GetAgentName()
{
    // Builds "<base name> (<program file> <version>)", e.g. "(tersiva 3.1)" for /usr/bin/tersiva
    // at version 3.1; with no readable path only the base name is used.
    if (m_bBuildDefaultName) {
        m_bBuildDefaultName = false;
        const std::string path = GetProgramFilePath();
        const std::size_t slash = path.rfind('/');
        std::string name = kAgentBaseName;
        if (slash != std::string::npos)
            name += " (" + path.substr(slash + 1) + " " + GetCurrentVersion() + ")";
        SetAgentName(name.c_str());
    }
    return m_strAgentName.c_str();
}

bool CUpdateAgent::SetUrl(const char* pszUrl)
{
    if (!pszUrl)
        return false;
    m_strUrl = Truncated(pszUrl, kUrlSize);
    return true;
}

const char* CUpdateAgent::GetUrl()
{
    return m_strUrl.c_str();
}

bool CUpdateAgent::SetProgressCallback(ProgressCallback pCallback, void* pValue)
{
    // A null callback turns notifications off; the value is passed back unchanged on each call.
    m_pProgressCallback = pCallback;
    m_pProgressValue = pValue;
    return true;
}

std::uint16_t CUpdateAgent::GetProgressSteps()
{
    return 3;
}

int CUpdateAgent::GetErrorCode()
{
    return m_nErrorCode;
}

void CUpdateAgent::SetErrorFromLastError()
{
    // m_nLastRequestError holds the CURLcode of the last failed setopt or perform.
    SetErrorCode(ErrorCodeFromCurl(m_nLastRequestError));
}

void CUpdateAgent::SetErrorCode(int nCode)
{
    m_nErrorCode = nCode;
}

std::uint32_t CUpdateAgent::VersionToNumber(const char* pszVersion, const char* pszDelimiters)
{
    return VersionTextToNumber(pszVersion, pszDelimiters);
}

VersionFileInfo* CUpdateAgent::GetVersionInfo(VersionFileInfo* pInfo)
{
    if (pInfo)
        *pInfo = m_versionInfo;
    return pInfo;
}

void CUpdateAgent::NotifyProgress(int nPhase)
{
    if (m_pProgressCallback)
        m_pProgressCallback(nPhase, m_pProgressValue);
}

void CUpdateAgent::SetTimeouts(long nConnectTimeoutMs, long nTotalTimeoutMs)
{
    // 0 would mean "no limit" to the library.
    m_nConnectTimeoutMs = std::max(1L, nConnectTimeoutMs);
    m_nTotalTimeoutMs = std::max(1L, nTotalTimeoutMs);
}

bool CUpdateAgent::TestConnection()
{
    // A loopback URL needs no network; otherwise any interface that is up with a routable address
    // passes, which does not prove the server can be reached.
    return IsLoopbackHost(HostOf(GetUrl())) || HasUsableInterface();
}

bool CUpdateAgent::DialUp()
{
    // Never connects, so a failed test ends in kErrorNotConnected even when dialling was allowed.
    return false;
}

std::string CUpdateAgent::GetProgramFilePath()
{
    std::error_code error;
    // Linux's link to the running program; an empty path on failure leaves GetAgentName with the
    // base name only.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

bool CUpdateAgent::RetrieveVersionInfo(bool bNoDial)
{
    // Phases run Connected, Initiated, Retrieving and Analyzing; each failure returns false,
    // leaving the code set or kErrorNone.
    SetErrorCode(kErrorNone);
    if (!IsLibraryReady())
        return false;

    bool dialled = false;
    bool connected = TestConnection();
    if (!connected && !bNoDial) {
        dialled = true;
        connected = DialUp();
    }
    if (!connected) {
        SetErrorCode(kErrorNotConnected);
        return false;
    }
    NotifyProgress(kPhaseConnected);

    const Library& library = *m_pLibrary;
    const std::string agentName = GetAgentName();
    CURL* handle = library.m_pfnEasyInit();
    // A failed handle creation returns false with the code still kErrorNone.
    if (!handle)
        return false;
    curl_slist* headers = nullptr;
    // Frees the handle and the header list on every return from here; the list is reached through
    // a pointer, so headers appended later are freed too.
    struct Cleanup {
        const Library& m_library;
        CURL* m_pHandle;
        curl_slist** m_ppHeaders;
        ~Cleanup()
        {
            m_library.m_pfnEasyCleanup(m_pHandle);
            m_library.m_pfnSlistFreeAll(*m_ppHeaders);
        }
    } cleanup{library, handle, &headers};

    // Tested again after the handle exists; when dialling happened, a failure now counts as a lost
    // connection.
    if (!TestConnection()) {
        SetErrorCode(dialled ? kErrorConnectionLost : kErrorNotConnected);
        return false;
    }
    NotifyProgress(kPhaseInitiated);

    const std::string url = GetUrl();
    auto setopt = library.m_pfnEasySetopt;
    // Fetch from the server itself, never from a cache on the way.
    headers = library.m_pfnSlistAppend(headers, "Cache-Control: no-cache");
    headers = library.m_pfnSlistAppend(headers, "Pragma: no-cache");
    // Holds the body buffer and lives until the return, past curl's last callback.
    auto state = std::make_unique<RequestState>();
    state->m_pAgent = this;
    // Each setopt in this chain runs only if the one before succeeded, so the first failure
    // decides the code.
    CURLcode configured = setopt(handle, CURLOPT_URL, url.c_str());
    if (configured == CURLE_OK)
        configured = setopt(handle, CURLOPT_USERAGENT, agentName.c_str());
    if (configured == CURLE_OK)
        configured = setopt(handle, CURLOPT_HTTPHEADER, headers);
    if (configured == CURLE_OK) {
        // Only web addresses, also after a redirect: a changed address must
        // not make the agent read local files or other protocols.
        if (setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK
            || setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            // Libraries before 7.85 know only the bit masks.
            const long web = CURLPROTO_HTTP | CURLPROTO_HTTPS;
            // Reached when either string option fails; the bit-mask results then decide whether
            // the setup succeeded.
            configured = setopt(handle, CURLOPT_PROTOCOLS, web);
            if (configured == CURLE_OK)
                configured = setopt(handle, CURLOPT_REDIR_PROTOCOLS, web);
#pragma GCC diagnostic pop
        }
    }
    if (configured == CURLE_OK) {
        // The results of these options are not checked.
        setopt(handle, CURLOPT_HTTPGET, 1L);
        setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        setopt(handle, CURLOPT_MAXREDIRS, 5L);
        // A new connection for this request, closed afterward.
        setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
        setopt(handle, CURLOPT_FORBID_REUSE, 1L);
        // Timeouts by signal would disturb the program's other threads.
        setopt(handle, CURLOPT_NOSIGNAL, 1L);
        setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, m_nConnectTimeoutMs);
        setopt(handle, CURLOPT_TIMEOUT_MS, m_nTotalTimeoutMs);
        // The callbacks receive their RequestState through the matching WRITEDATA and HEADERDATA
        // pointers.
        setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
        setopt(handle, CURLOPT_WRITEDATA, state.get());
        setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
        setopt(handle, CURLOPT_HEADERDATA, state.get());
    }
    if (configured != CURLE_OK) {
        m_nLastRequestError = configured;
        SetErrorFromLastError();
        return false;
    }

    const CURLcode result = library.m_pfnEasyPerform(handle);
    // A write error counts as success only when OnBody stopped the transfer itself because the
    // buffer was full.
    const bool bodyRead = result == CURLE_OK || (result == CURLE_WRITE_ERROR && state->m_bFull);
    if (!bodyRead) {
        if (!state->m_bResponseStarted) {
            m_nLastRequestError = result;
            SetErrorFromLastError();
        }
        // A failure after the server began to answer is a failed read, which
        // leaves the code at 0.
        return false;
    }
    // Keeps the listener's phases in order even when no header callback arrived.
    if (!state->m_bResponseStarted)
        NotifyProgress(kPhaseRetrieving);
    NotifyProgress(kPhaseAnalyzing);

    // Only the text before a zero byte counts, as with any C text.
    const std::size_t length = strnlen(state->m_buffer, state->m_nReceived);
    // The text is read only up to m_nReceived, because a full buffer holds no terminator.
    if (!StoreAndParse(state->m_buffer, length))
        return false;
    // A later failed retrieval does not clear this flag, so the earlier information stays valid.
    m_bVersionInfoValid = true;
    return true;
}

bool CUpdateAgent::StoreAndParse(const char* pBody, std::size_t nLength)
{
    std::filesystem::path folder = m_strTempFolder;
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder = "/tmp";
    }
    // mkstemps replaces the six X's and keeps the four-character ".tmp" suffix; the folder is
    // m_strTempFolder, else the system temporary folder, else /tmp.
    std::string name = (folder / "WUCXXXXXX.tmp").string();
    // Created exclusively with a unique name, so no other file is touched.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, pBody, nLength);
    const bool closed = close(fd) == 0;
    std::string text;
    const bool read = written && closed && ReadAll(name, &text);
    // The file is removed on every path after it was created, before the read result is checked.
    unlink(name.c_str());
    if (!read)
        return false;

    VersionFileInfo info;
    // Each key missing from the section leaves its field with the empty default.
    ReadProfileString(text, kVersionSection, "TITLE", "", info.m_szTitle, sizeof info.m_szTitle);
    ReadProfileString(text, kVersionSection, "DOWNLOAD", "", info.m_szDownload, sizeof info.m_szDownload);
    ReadProfileString(text, kVersionSection, "INFO", "", info.m_szInfo, sizeof info.m_szInfo);
    ReadProfileString(text, kVersionSection, "VERSION", "", info.m_szVersion, sizeof info.m_szVersion);
    ReadProfileString(text, kVersionSection, "SIZE", "", info.m_szSize, sizeof info.m_szSize);
    ReadProfileString(text, kVersionSection, "DATE", "", info.m_szDate, sizeof info.m_szDate);
    ReadProfileString(text, kVersionSection, "DETAILS", "", info.m_szDetails, sizeof info.m_szDetails);
    // Assigned only after every key was read, so a failure before this point leaves the earlier
    // information in place.
    m_versionInfo = info;
    return true;
}
