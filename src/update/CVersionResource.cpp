/*
 * Holds the version record that the build places in its own ELF section, and reads such a record
 * back from a program file. OpenFile loads the section's bytes through ReadElfSection and reads
 * the fixed block and the translation. It then builds the query prefix that GetValue reuses for
 * each string key. QueryValue resolves three kinds of path against the raw bytes: the fixed block,
 * the 4-byte translation, or one string-table entry. The record's layout is pinned by
 * static_asserts, so the offsets QueryValue reads match what the linker stores.
 */
#include "update/CVersionResource.h"

#include "update/NoCaseText.h"
#include "update/ReadElfSection.h"

#include <TersivaVersion.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The string table of the embedded record: key, zero byte, value, zero byte,
// ..., closed by an empty key.
#define TERSIVA_VERSION_STRINGS                                                                                        \
    "CompanyName\0" TERSIVA_MAKER "\0"                                                                                 \
    "FileDescription\0Tersiva\0"                                                                                       \
    "FileVersion\0" TERSIVA_VERSION_STRING "\0"                                                                        \
    "InternalName\0Tersiva\0"                                                                                          \
    "ProductName\0Tersiva\0"                                                                                           \
    "ProductVersion\0" TERSIVA_VERSION_STRING "\0"

/// The record as it lies in the section. The translation is German with the
/// Unicode code page, as the program has always declared it.
struct EmbeddedVersionRecord {
    // Occupies bytes 0..51. The translation follows at 52, the string byte count at 56 and the
    // table at 60. QueryValue reads each of these at those fixed offsets.
    CVersionResource::FixedInfo m_fixed;
    std::uint16_t m_nLanguage;
    std::uint16_t m_nCodePage;
    std::uint32_t m_nStringBytes;
    // The array takes the literal's size, implicit terminator included. That last zero byte is the
    // empty key that closes the table.
    char m_strings[sizeof(TERSIVA_VERSION_STRINGS)];
};

// Compile-time checks that no padding moved the fields. Without them, QueryValue would read the
// wrong bytes.
constexpr std::size_t kTranslationOffset = offsetof(EmbeddedVersionRecord, m_nLanguage);
constexpr std::size_t kStringsOffset = offsetof(EmbeddedVersionRecord, m_strings);
static_assert(sizeof(CVersionResource::FixedInfo) == 52);
static_assert(kTranslationOffset == 52 && kStringsOffset == 60);

// Packs two 16-bit parts into one word, the high part in the upper half. For example,
// MakeVersion(3, 14) gives 0x0003000E.
constexpr std::uint32_t MakeVersion(std::uint32_t high, std::uint32_t low)
{
    return (high << 16) | (low & 0xFFFF);
}

#if defined(__has_attribute)
#if __has_attribute(retain)
// Asks the linker to keep the section even when unreferenced sections are collected.
#define TERSIVA_RETAIN __attribute__((retain))
#endif
#endif
#ifndef TERSIVA_RETAIN
#define TERSIVA_RETAIN
#endif

// Linked into every program that can ask for its own version; "used" and
// "retain" keep it even though no code refers to it.
[[maybe_unused]] const EmbeddedVersionRecord kEmbeddedVersion
    __attribute__((section(".tersiva_version"), used)) TERSIVA_RETAIN = {
        {
            CVersionResource::kSignature,
            0x00010000,
            MakeVersion(TERSIVA_VERSION_MAJOR, TERSIVA_VERSION_MINOR),
            MakeVersion(TERSIVA_VERSION_PATCH, 0),
            MakeVersion(TERSIVA_VERSION_MAJOR, TERSIVA_VERSION_MINOR),
            MakeVersion(TERSIVA_VERSION_PATCH, 0),
            0x3F,
            0,
            0,
            1, // an application
            0,
            0,
            0,
        },
        0x0407,
        0x04B0,
        sizeof(TERSIVA_VERSION_STRINGS),
        TERSIVA_VERSION_STRINGS,
};

} // namespace

CVersionResource::CVersionResource() = default;

// A null module falls back to kOwnModule, so the running program reads its own record.
bool CVersionResource::OpenModule(const char* pszModule)
{
    return OpenFile(pszModule ? pszModule : kOwnModule);
}

bool CVersionResource::OpenFile(const std::string& strPath)
{
    // All earlier state is dropped first, so a failed open never leaves stale values behind.
    m_data.clear();
    m_bHasData = false;
    m_nCodePage = kDefaultCodePage;
    m_fixedInfo = FixedInfo{};
    m_nPrefixEnd = 0;
    m_szQueryPath[0] = '\0';

    std::string error;
    // At least 60 bytes are required. That covers the fixed block, the translation and the string
    // byte count that QueryValue reads unchecked.
    if (!ReadElfSection(strPath, kSectionName, &m_data, &error) || m_data.size() < kStringsOffset) {
        m_data.clear();
        return false;
    }
    // The data stays loaded from here on, even if the signature test below fails.
    m_bHasData = true;

    const void* value = nullptr;
    std::size_t length = 0;
    if (!QueryValue("\\", &value, &length))
        return false;
    // Copied out of the byte vector, which gives no alignment for a struct.
    std::memcpy(&m_fixedInfo, value, sizeof m_fixedInfo);

    // The language is taken from the first two bytes and the code page from the next two. A record
    // too short keeps the defaults.
    if (QueryValue("\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
        std::memcpy(&m_nLanguage, value, sizeof m_nLanguage);
        std::memcpy(&m_nCodePage, static_cast<const unsigned char*>(value) + 2, sizeof m_nCodePage);
    }
    // With language 0x0407 and code page 0x04B0, this builds "\StringFileInfo\040704b0\", 25
    // characters.
    const int written = std::snprintf(m_szQueryPath, sizeof m_szQueryPath, "\\StringFileInfo\\%04x%04x\\",
                                      static_cast<unsigned>(m_nLanguage), static_cast<unsigned>(m_nCodePage));
    // An snprintf failure leaves an empty prefix instead of a negative length.
    m_nPrefixEnd = written > 0 ? static_cast<std::size_t>(written) : 0;
    return m_fixedInfo.m_nSignature == kSignature;
}

const char* CVersionResource::GetValue(const char* pszKey)
{
    if (!m_bHasData || !pszKey)
        return nullptr;
    const std::size_t keyLength = std::strlen(pszKey);
    // The prefix, the key and a terminator must fit the 1000-byte buffer. For example, a
    // 25-character prefix allows keys of up to 974 characters.
    if (m_nPrefixEnd + keyLength >= sizeof m_szQueryPath)
        return nullptr;
    std::memcpy(m_szQueryPath + m_nPrefixEnd, pszKey, keyLength + 1);
    const void* value = nullptr;
    std::size_t length = 0;
    const bool found = QueryValue(m_szQueryPath, &value, &length);
    // The next key starts from the same prefix.
    m_szQueryPath[m_nPrefixEnd] = '\0';
    // The text points into m_data, so it lives until the next OpenFile.
    return found ? static_cast<const char*>(value) : nullptr;
}

bool CVersionResource::QueryValue(const char* pszPath, const void** ppValue, std::size_t* pnLength) const
{
    if (!m_bHasData || m_data.size() < kStringsOffset)
        return false;
    const std::string_view path(pszPath);
    // The fixed block is matched exactly; the translation and string paths ignore letter case.
    if (path == "\\") {
        *ppValue = m_data.data();
        *pnLength = sizeof(FixedInfo);
        return true;
    }
    if (EqualsNoCase(path, "\\VarFileInfo\\Translation")) {
        *ppValue = m_data.data() + kTranslationOffset;
        *pnLength = 4;
        return true;
    }
    constexpr std::string_view kStringBlock = "\\StringFileInfo\\";
    if (!StartsWithNoCase(path, kStringBlock))
        return false;
    std::string_view rest = path.substr(kStringBlock.size());
    const std::size_t slash = rest.find('\\');
    if (slash == std::string_view::npos)
        return false;
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    std::memcpy(&language, m_data.data() + kTranslationOffset, sizeof language);
    std::memcpy(&codePage, m_data.data() + kTranslationOffset + 2, sizeof codePage);
    char block[16];
    std::snprintf(block, sizeof block, "%04x%04x", static_cast<unsigned>(language), static_cast<unsigned>(codePage));
    // The block name must match the record's own translation, not the stored members.
    if (!EqualsNoCase(rest.substr(0, slash), block))
        return false;
    const std::string_view key = rest.substr(slash + 1);

    std::uint32_t stringBytes = 0;
    // The byte count sits in the four bytes just before the table.
    std::memcpy(&stringBytes, m_data.data() + kStringsOffset - sizeof stringBytes, sizeof stringBytes);
    const char* table = reinterpret_cast<const char*>(m_data.data() + kStringsOffset);
    // This is clamped to the bytes actually read, so a large count cannot lead past the data.
    const std::size_t tableSize = std::min<std::size_t>(stringBytes, m_data.size() - kStringsOffset);
    // Every text must end inside the table; a damaged table ends the search.
    std::size_t pos = 0;
    while (pos < tableSize) {
        const char* entryKey = table + pos;
        const std::size_t keyLength = strnlen(entryKey, tableSize - pos);
        // An empty key is the table's end. A key without a zero inside the table gets strnlen's
        // bound as its length, which makes pos + keyLength equal tableSize.
        if (keyLength == 0 || pos + keyLength >= tableSize)
            return false;
        pos += keyLength + 1;
        const char* entryValue = table + pos;
        const std::size_t valueLength = strnlen(entryValue, tableSize - pos);
        if (pos + valueLength >= tableSize)
            return false;
        pos += valueLength + 1;
        // For example, with the table "A\0B\0\0" and key "a", this matches and returns "B" with
        // length 2.
        if (EqualsNoCase(std::string_view(entryKey, keyLength), key)) {
            *ppValue = entryValue;
            *pnLength = valueLength + 1;
            return true;
        }
    }
    return false;
}
