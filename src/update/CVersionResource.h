#ifndef TERSIVA_UPDATE_CVERSIONRESOURCE_H
#define TERSIVA_UPDATE_CVERSIONRESOURCE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Reads the version data that the build embeds in every program that links
/// this library: a record in the ELF section ".tersiva_version" holding a
/// fixed block of version numbers, a translation (language and code page)
/// and a string table ("ProductVersion", "FileVersion", ...). The record is
/// read back from the program file, so a program can also read another
/// program's version.
class CVersionResource {
public:
    /// The fixed version block, laid out like the classic 52-byte one.
    struct FixedInfo {
        std::uint32_t m_nSignature;
        std::uint32_t m_nStrucVersion;
        std::uint32_t m_nFileVersionMS;
        std::uint32_t m_nFileVersionLS;
        std::uint32_t m_nProductVersionMS;
        std::uint32_t m_nProductVersionLS;
        std::uint32_t m_nFileFlagsMask;
        std::uint32_t m_nFileFlags;
        std::uint32_t m_nFileOS;
        std::uint32_t m_nFileType;
        std::uint32_t m_nFileSubtype;
        std::uint32_t m_nFileDateMS;
        std::uint32_t m_nFileDateLS;
    };

    static constexpr const char* kSectionName = ".tersiva_version";
    static constexpr std::uint32_t kSignature = 0xFEEF04BD;
    /// Stands for the running program, wherever it was started from.
    static constexpr const char* kOwnModule = "/proc/self/exe";
    static constexpr std::size_t kQueryPathSize = 1000;
    static constexpr std::uint16_t kDefaultCodePage = 1252;

    CVersionResource();
    virtual ~CVersionResource() = default;
    CVersionResource(const CVersionResource&) = delete;
    CVersionResource& operator=(const CVersionResource&) = delete;

    /// Opens the version data of the program file `pszModule`; null means
    /// the running program (kOwnModule).
    bool OpenModule(const char* pszModule);
    /// Releases earlier data and reads the version data of `strPath`. True
    /// when the fixed block carries kSignature.
    bool OpenFile(const std::string& strPath);
    /// The value of `pszKey` (any letter case) in the string table of the
    /// translation found, or null. The text lives in this reader and stays
    /// valid until it opens another file or is destroyed.
    const char* GetValue(const char* pszKey);

    const FixedInfo& GetFixedInfo() const { return m_fixedInfo; }
    std::uint16_t GetLanguage() const { return m_nLanguage; }
    std::uint16_t GetCodePage() const { return m_nCodePage; }
    /// "\StringFileInfo\llllcccc\" once a file was opened, else "".
    std::string GetQueryPrefix() const { return std::string(m_szQueryPath, m_nPrefixEnd); }

private:
    /// Looks up "\" (fixed block), "\VarFileInfo\Translation" (language and
    /// code page, 4 bytes) or "\StringFileInfo\llllcccc\Key" in the data.
    bool QueryValue(const char* pszPath, const void** ppValue, std::size_t* pnLength) const;

    std::vector<unsigned char> m_data;
    bool m_bHasData = false;
    FixedInfo m_fixedInfo{};
    char m_szQueryPath[kQueryPathSize] = {};
    std::size_t m_nPrefixEnd = 0;
    std::uint16_t m_nLanguage = 0;
    std::uint16_t m_nCodePage = kDefaultCodePage;
};

#endif
