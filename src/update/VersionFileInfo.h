#ifndef TERSIVA_UPDATE_VERSIONFILEINFO_H
#define TERSIVA_UPDATE_VERSIONFILEINFO_H

#include <cstddef>

/// The seven values of the version-information file, as fixed-size,
/// zero-terminated 8-bit texts. A field of n bytes holds at most n - 1
/// characters; longer values are cut when the file is read. Copied whole, so
/// nobody keeps a pointer into the agent's own record.
struct VersionFileInfo {
    /// 2084 is the longest address the original web library accepted
    /// (2083 characters and the terminator).
    static constexpr std::size_t kDownloadSize = 2084;
    static constexpr std::size_t kInfoSize = 2084;
    static constexpr std::size_t kVersionSize = 300;
    static constexpr std::size_t kTitleSize = 200;
    static constexpr std::size_t kSizeSize = 100;
    static constexpr std::size_t kDateSize = 20;
    static constexpr std::size_t kDetailsSize = 1000;

    char m_szDownload[kDownloadSize] = {};  ///< "DOWNLOAD": address of the release's download
    char m_szInfo[kInfoSize] = {};          ///< "INFO": web page about the release
    char m_szVersion[kVersionSize] = {};    ///< "VERSION": numbers separated by "."
    char m_szTitle[kTitleSize] = {};        ///< "TITLE"
    char m_szSize[kSizeSize] = {};          ///< "SIZE": free text
    char m_szDate[kDateSize] = {};          ///< "DATE": free text
    char m_szDetails[kDetailsSize] = {};    ///< "DETAILS": free text
};

#endif
