#ifndef TERSIVA_ENGINE_COMPRESSIONOPTIONS_H
#define TERSIVA_ENGINE_COMPRESSIONOPTIONS_H

#include <cstdint>
#include <string>

/// The options of one compression run, as the main dialog's controls, the
/// settings store and the batch command fill them. The flags are BOOL-like
/// integers on purpose: stored values other than 0 and 1 survive a round
/// trip, and some rules test "is 1" where others test "is not 0".
struct CompressionOptions {
    std::string m_strSourceFolder;
    std::string m_strExtensionFilter;
    int m_bUseExtraFolder = 0;
    std::string m_strExtraFolder;
    int m_bCopyFolderStructure = 0;
    int m_bCopyAllFiles = 0;
    /// 0 to 100000 when valid; a run compares it as unsigned, so -1 skips every line.
    std::int32_t m_nSkipLines = 0;

    bool operator==(const CompressionOptions&) const = default;
};

/// The filter a first start offers.
inline constexpr const char* kDefaultExtensionFilter = "*.html;*.htm;*.shtml;*.shtm";

#endif
