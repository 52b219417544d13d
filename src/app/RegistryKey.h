#ifndef TERSIVA_APP_REGISTRYKEY_H
#define TERSIVA_APP_REGISTRYKEY_H

#include "platform/RegistryTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class RegistryStore;

/// One open registry key at most, opened and closed within one operation.
/// Every registry access of the settings goes through this class.
class RegistryKey {
public:
    RegistryKey() = default;
    /// Opens at once; ask IsOpen() afterwards.
    RegistryKey(RegistryHandle root, const char* subKey, bool bCreate, std::uint32_t access = kKeyAllAccess);
    virtual ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    /// Opens `subKey` below `root`; with `bCreate` every missing key on the
    /// way is created. Leading backslashes and one trailing backslash are
    /// ignored. `root` may be this object's own handle: the held key then
    /// serves as the root and is closed after the new one is open. Any other
    /// root closes the held key first. False with no key held when it fails
    /// (or when `subKey` is null, which changes nothing).
    bool Open(RegistryHandle root, const char* subKey, bool bCreate, std::uint32_t access = kKeyAllAccess);
    /// True when a key was held and its changes could be written.
    bool Close();
    bool IsOpen() const { return m_hKey != 0; }
    RegistryHandle GetHandle() const { return m_hKey; }
    /// The sub-key path of the open key as normalised by Open.
    const std::string& GetPath() const { return m_strPath; }

    /// True when the value exists as a REG_DWORD of 4 bytes; `value` is left
    /// unchanged otherwise.
    bool ReadDword(const char* name, std::uint32_t& value);
    bool ReadDword(const char* name, std::int32_t& value);
    bool WriteDword(const char* name, std::uint32_t value);
    bool WriteDword(const char* name, std::int32_t value);

    /// The REG_SZ value's text, held by this object until the next
    /// ReadString or its destruction; null when no key is open, the value is
    /// missing or it is not a REG_SZ. Any length is read whole.
    const char* ReadString(const char* name);
    /// As above, copied into `text`; `text` is left unchanged on failure.
    bool ReadString(const char* name, std::string& text);
    /// Writes a REG_SZ of the text's length plus its terminating zero;
    /// false when no key is open or `text` is null.
    bool WriteString(const char* name, const char* text);

private:
    RegistryHandle m_hKey = 0;
    std::shared_ptr<RegistryStore> m_pStore;
    std::string m_strPath;
    std::unique_ptr<char[]> m_pBuffer;
};

#endif
