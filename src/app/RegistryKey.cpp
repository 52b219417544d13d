/*
 * Wraps one registry handle and the store that issued it, normalising sub-key paths on Open and
 * closing the key on destruction or before another root is opened. DWORDs pass through explicit
 * little-endian byte conversion. Strings are read by a probe-then-read sequence whose text lives
 * in m_pBuffer until the next ReadString.
 */
#include "app/RegistryKey.h"

#include "platform/RegistryStore.h"

#include <cstring>
#include <limits>

RegistryKey::RegistryKey(RegistryHandle root, const char* subKey, bool bCreate, std::uint32_t access)
{
    Open(root, subKey, bCreate, access);
}

RegistryKey::~RegistryKey()
{
    Close();
}

bool RegistryKey::Open(RegistryHandle root, const char* subKey, bool bCreate, std::uint32_t access)
{
    if (!subKey)
        return false;
    // Opening relative to the held handle reuses its store and keeps that key open until the child
    // has been opened from it.
    const bool bRelative = m_hKey != 0 && root == m_hKey;
    if (m_hKey != 0 && !bRelative)
        Close();

    std::string path(subKey);
    const std::size_t first = path.find_first_not_of('\\');
    path.erase(0, first == std::string::npos ? path.size() : first);
    if (!path.empty() && path.back() == '\\')
        path.pop_back();

    std::shared_ptr<RegistryStore> store = bRelative ? m_pStore : RegistryStore::ForCurrentUser();
    RegistryHandle handle = 0;
    const long result = bCreate ? store->CreateKey(root, path, access, &handle)
                                : store->OpenKey(root, path, access, &handle);
    // The parent closes whether or not the child opened, so a failed relative open leaves no key
    // held.
    if (bRelative)
        Close();
    if (result != kErrorSuccess || handle == 0)
        return false;
    m_hKey = handle;
    m_pStore = std::move(store);
    m_strPath = path;
    return true;
}

bool RegistryKey::Close()
{
    if (m_hKey == 0)
        return false;
    // Handle, store and path are cleared even when the store reports an error, so the object ends
    // up closed either way.
    const long result = m_pStore->CloseKey(m_hKey);
    m_hKey = 0;
    m_pStore.reset();
    m_strPath.clear();
    return result == kErrorSuccess;
}

bool RegistryKey::ReadDword(const char* name, std::uint32_t& value)
{
    if (m_hKey == 0 || !name)
        return false;
    // Read into a buffer of our own: a value of another type must not leave
    // its bytes in the caller's integer.
    unsigned char bytes[4] = {};
    std::uint32_t type = kRegNone;
    std::uint32_t size = sizeof bytes;
    if (m_pStore->QueryValue(m_hKey, name, &type, bytes, &size) != kErrorSuccess || type != kRegDword
        || size != sizeof bytes)
        return false;
    // Bytes are assembled little-endian whatever the host's byte order; e.g. 01 00 00 00 gives 1.
    value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8)
        | (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

bool RegistryKey::ReadDword(const char* name, std::int32_t& value)
{
    std::uint32_t number = 0;
    if (!ReadDword(name, number))
        return false;
    // The bits are kept; e.g. a stored FFFFFFFF reads as -1.
    value = static_cast<std::int32_t>(number);
    return true;
}

bool RegistryKey::WriteDword(const char* name, std::uint32_t value)
{
    if (m_hKey == 0 || !name)
        return false;
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return m_pStore->SetValue(m_hKey, name, kRegDword, bytes, sizeof bytes) == kErrorSuccess;
}

bool RegistryKey::WriteDword(const char* name, std::int32_t value)
{
    return WriteDword(name, static_cast<std::uint32_t>(value));
}

const char* RegistryKey::ReadString(const char* name)
{
    // Text from a previous ReadString is freed first, even when this read fails.
    m_pBuffer.reset();
    if (m_hKey == 0 || !name)
        return nullptr;
    // A one-byte probe: an empty text fits, anything longer reports its size.
    unsigned char probe[1] = {0};
    std::uint32_t type = kRegNone;
    std::uint32_t size = sizeof probe;
    const long result = m_pStore->QueryValue(m_hKey, name, &type, probe, &size);
    // Both success and more-data still require REG_SZ; a value of another type fails either way.
    if (type != kRegSz || (result != kErrorSuccess && result != kErrorMoreData))
        return nullptr;
    if (result == kErrorMoreData) {
        // This check keeps size + 10 from wrapping around.
        if (size > std::numeric_limits<std::uint32_t>::max() - 10)
            return nullptr;
        // Ten spare zero bytes end the text even when the stored one lacks its zero.
        std::uint32_t room = size + 10;
        auto buffer = std::make_unique<char[]>(room);
        if (m_pStore->QueryValue(m_hKey, name, &type, reinterpret_cast<unsigned char*>(buffer.get()), &room)
                != kErrorSuccess
            || type != kRegSz)
            return nullptr;
        m_pBuffer = std::move(buffer);
        return m_pBuffer.get();
    }
    // The probe held the whole value: the empty text, or a one-character
    // text stored without its zero (possible in a hand-edited file).
    m_pBuffer = std::make_unique<char[]>(2);
    // With size 1 the probe byte is copied (zero for a stored empty text); the second byte stays
    // zero because make_unique value-initialises the array.
    m_pBuffer[0] = size == 1 ? static_cast<char>(probe[0]) : '\0';
    return m_pBuffer.get();
}

bool RegistryKey::ReadString(const char* name, std::string& text)
{
    const char* value = ReadString(name);
    if (!value)
        return false;
    text = value;
    return true;
}

bool RegistryKey::WriteString(const char* name, const char* text)
{
    if (m_hKey == 0 || !name || !text)
        return false;
    // The length counts the terminating zero; e.g. "abc" is stored as 4 bytes.
    const std::size_t length = std::strlen(text) + 1;
    if (length > std::numeric_limits<std::uint32_t>::max())
        return false;
    return m_pStore->SetValue(m_hKey, name, kRegSz, reinterpret_cast<const unsigned char*>(text),
                              static_cast<std::uint32_t>(length))
        == kErrorSuccess;
}
