#ifndef TERSIVA_UPDATE_CUPDATEAGENT_H
#define TERSIVA_UPDATE_CUPDATEAGENT_H

#include "update/VersionFileInfo.h"

#include <cstdint>
#include <memory>
#include <string>

/// Called with a phase number (0..3) and the value given to
/// SetProgressCallback. The result is ignored: a retrieval cannot be stopped.
using ProgressCallback = bool (*)(int nPhase, void* pValue);

/// Fetches the version-information file with one HTTP GET, reads it into a
/// VersionFileInfo and answers whether it names a newer version than the
/// program's own. The HTTP library (libcurl) is loaded at run time: without
/// it the program runs as before and only a retrieval fails (code 1).
///
/// Everything runs on the caller's thread. After construction the agent's
/// operations call one another through the virtual ones, so an override
/// changes the agent's own behaviour.
class CUpdateAgent {
public:
    /// GetErrorCode values: the code of the last failure.
    enum ErrorCode {
        kErrorNone = 0,
        kErrorLibraryNotLoaded = 1,
        kErrorEntryPointMissing = 2,
        /// No network route, and dialling was not allowed or failed; or the
        /// route was gone at the second test without a dial-up.
        kErrorNotConnected = 3,
        /// The route was gone at the second test after this retrieval dialled up.
        kErrorConnectionLost = 4,
        kErrorHostNotResolved = 5,
        kErrorTimeout = 6,
        kErrorInvalidUrl = 7,
        kErrorCannotConnect = 8,
        kErrorOpenUrlFailed = 9,
    };

    /// Progress phases, notified in this order.
    enum Phase {
        kPhaseConnected = 0,  ///< the connection test passed
        kPhaseInitiated = 1,  ///< the HTTP session exists and the second test passed
        kPhaseRetrieving = 2, ///< the server answered; the body is being read
        kPhaseAnalyzing = 3,  ///< the body was read; it is stored and parsed next
    };

    /// At most this much of the body is used.
    static constexpr std::size_t kReadBufferSize = 6768;
    static constexpr std::size_t kUrlSize = 2084;
    static constexpr std::size_t kAgentNameSize = 2084;
    static constexpr std::size_t kVersionSize = 300;
    static constexpr const char* kDefaultLibraryName = "libcurl.so.4";
    static constexpr long kDefaultConnectTimeoutMs = 5000;
    static constexpr long kDefaultTotalTimeoutMs = 10000;

    /// Loads the library, sets the URL and reads the own version from
    /// `pszVersionModule` (a program file; CVersionResource::kOwnModule for
    /// this program; null reads nothing until GetCurrentVersion asks).
    CUpdateAgent(const char* pszUrl, const char* pszVersionModule);
    virtual ~CUpdateAgent();
    CUpdateAgent(const CUpdateAgent&) = delete;
    CUpdateAgent& operator=(const CUpdateAgent&) = delete;

    virtual bool IsVersionInfoValid();
    /// True exactly when the own version's number is below the record's
    /// VERSION number. Reads the own-version field as it is (no lookup).
    virtual bool IsNewVersionAvailable();
    /// Copies at most 299 characters; null changes nothing and gives false.
    virtual bool SetCurrentVersion(const char* pszVersion);
    /// Stores a non-null module, then reads the stored module's
    /// "ProductVersion" into the own version. Returns whether `pszModule`
    /// was not null.
    virtual bool SetVersionModule(const char* pszModule);
    /// Copies at most 2083 characters. Any call, even with null, stops the
    /// default name from being composed.
    virtual bool SetAgentName(const char* pszAgentName);
    /// On first use composes "<maker> WWW Update Agent 2.2.0.0 (<program
    /// file name> <own version>)", unless SetAgentName came first.
    virtual const char* GetAgentName();
    /// Copies at most 2083 characters; null changes nothing and gives false.
    virtual bool SetUrl(const char* pszUrl);
    virtual const char* GetUrl();
    virtual bool SetProgressCallback(ProgressCallback pCallback, void* pValue);
    /// 3, while four phases are notified.
    virtual std::uint16_t GetProgressSteps();
    virtual int GetErrorCode();
    /// Forgets the URL, agent name, own version and module, clears the
    /// record-valid flag and the error code, then loads the library and
    /// resolves its entry points. False when it is unusable (see
    /// IsLibraryReady), or when the library file is missing (code stays 0).
    virtual bool LoadInternetLibrary();
    /// Maps the HTTP library's last failure onto the codes 5..9.
    virtual void SetErrorFromLastError();
    virtual void SetErrorCode(int nCode);
    virtual std::uint32_t VersionToNumber(const char* pszVersion, const char* pszDelimiters);

    /// Fetches and reads the file. `bNoDial` set: never ask for a dial-up.
    /// True when the file was fetched and read into the record, also when
    /// the answer was an error page (the record then holds empty values).
    bool RetrieveVersionInfo(bool bNoDial);
    /// Copies the whole record into `pInfo` and returns it (null: nothing).
    VersionFileInfo* GetVersionInfo(VersionFileInfo* pInfo);
    /// The own version; when empty, reads it from the stored module first
    /// (no module stored: this program).
    const char* GetCurrentVersion();
    void NotifyProgress(int nPhase);
    /// False with code 1 without the library, code 2 when a required entry
    /// point is missing; true otherwise, leaving the code alone.
    bool IsLibraryReady();

    /// Bounds for connecting and for the whole request, so a silent server
    /// cannot hold the caller for long; both end in code 6.
    void SetTimeouts(long nConnectTimeoutMs, long nTotalTimeoutMs);
    /// Folder of the temporary copy of the body; empty: the system's.
    void SetTempFolder(const std::string& strFolder) { m_strTempFolder = strFolder; }

    /// Library that later LoadInternetLibrary calls load, process-wide (a
    /// path or a name the dynamic loader looks up). Null restores the default.
    static void SetLibraryName(const char* pszName);
    static std::string GetLibraryName();

protected:
    /// Whether the machine has a usable network route: the URL's host is a
    /// loopback address, or a non-loopback interface is up with an address.
    virtual bool TestConnection();
    /// Asks the system to go online. There is no dial-up here, so this fails.
    virtual bool DialUp();
    /// Path of the running program; its file name goes into the agent name.
    virtual std::string GetProgramFilePath();

private:
    struct Library;

    void UnloadInternetLibrary();
    void ReadOwnVersion();
    /// Writes the body into a new temporary file, reads the seven keys from
    /// it into the record and deletes it. False when the file failed.
    bool StoreAndParse(const char* pBody, std::size_t nLength);

    std::string m_strUrl;
    std::string m_strAgentName;
    std::string m_strCurrentVersion;
    std::string m_strVersionModule;
    bool m_bHasVersionModule = false;
    bool m_bVersionInfoValid = false;
    VersionFileInfo m_versionInfo{};
    ProgressCallback m_pProgressCallback = nullptr;
    void* m_pProgressValue = nullptr;
    int m_nErrorCode = kErrorNone;
    bool m_bBuildDefaultName = true;
    std::unique_ptr<Library> m_pLibrary;
    /// The HTTP library's result of the last request (a CURLcode).
    int m_nLastRequestError = 0;
    long m_nConnectTimeoutMs = kDefaultConnectTimeoutMs;
    long m_nTotalTimeoutMs = kDefaultTotalTimeoutMs;
    std::string m_strTempFolder;
};

#endif
