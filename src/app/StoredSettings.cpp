#include "app/StoredSettings.h"

#include "TersivaVersion.h"
#include "app/RegistryKey.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kMainKey = "SOFTWARE\\" TERSIVA_MAKER "\\Tersiva";
// The component list is spelled "Software", the settings key "SOFTWARE"; the
// registry treats them as one key and each keeps its own spelling here.
constexpr const char* kComponentsKey = "Software\\" TERSIVA_MAKER "\\Toolvane\\Installed Components\\";

/// A stored count beyond this is a damaged value, not a history: reading
/// billions of entries would exhaust memory. The dialog keeps ten.
constexpr std::uint32_t kMaxHistoryEntries = 1000;

struct HistoryKey {
    const char* m_pszSuffix;
    std::vector<std::string> StoredSettings::*m_pList;
    std::string CompressionOptions::*m_pCurrent;
};

// Read and written in this order.
constexpr HistoryKey kHistoryKeys[] = {
    {"\\Filter", &StoredSettings::m_filterHistory, &CompressionOptions::m_strExtensionFilter},
    {"\\Path", &StoredSettings::m_sourceFolderHistory, &CompressionOptions::m_strSourceFolder},
    {"\\ExtraFolder", &StoredSettings::m_extraFolderHistory, &CompressionOptions::m_strExtraFolder},
};

std::string EntryName(std::size_t index)
{
    return "Filter" + std::to_string(index);
}

} // namespace

StoredSettings LoadSettings()
{
    StoredSettings settings;
    settings.m_options.m_strExtensionFilter.clear();
    std::uint32_t filterCount = 0;

    RegistryKey mainKey(kHkeyCurrentUser, kMainKey, false);
    if (mainKey.IsOpen()) {
        CompressionOptions& options = settings.m_options;
        mainKey.ReadDword("IsExtraFolder", options.m_bUseExtraFolder);
        mainKey.ReadDword("Reproduce", options.m_bCopyFolderStructure);
        mainKey.ReadDword("CopyAll", options.m_bCopyAllFiles);
        mainKey.ReadDword("DontCompressedLines", options.m_nSkipLines);

        for (const HistoryKey& history : kHistoryKeys) {
            RegistryKey key(kHkeyCurrentUser, (std::string(kMainKey) + history.m_pszSuffix).c_str(), false);
            if (!key.IsOpen())
                continue;
            std::uint32_t count = 0;
            key.ReadDword("FilterCount", count);
            if (history.m_pList == &StoredSettings::m_filterHistory)
                filterCount = count;
            // A missing entry repeats the one before it, as the dialog always did.
            std::string entry;
            std::vector<std::string>& list = settings.*history.m_pList;
            for (std::uint32_t index = 0; index < std::min(count, kMaxHistoryEntries); ++index) {
                key.ReadString(EntryName(index).c_str(), entry);
                list.push_back(entry);
            }
            key.ReadString("LastSelectedFilter", settings.m_options.*history.m_pCurrent);
            key.Close();
        }
        mainKey.Close();
    }

    if (filterCount == 0)
        settings.m_options.m_strExtensionFilter = kDefaultExtensionFilter;
    return settings;
}

void SaveSettings(const StoredSettings& settings)
{
    RegistryKey mainKey(kHkeyCurrentUser, kMainKey, true);
    if (!mainKey.IsOpen())
        return;
    const CompressionOptions& options = settings.m_options;
    mainKey.WriteDword("IsExtraFolder", options.m_bUseExtraFolder);
    mainKey.WriteDword("Reproduce", options.m_bCopyFolderStructure);
    mainKey.WriteDword("CopyAll", options.m_bCopyAllFiles);
    mainKey.WriteDword("DontCompressedLines", options.m_nSkipLines);

    for (const HistoryKey& history : kHistoryKeys) {
        RegistryKey key(kHkeyCurrentUser, (std::string(kMainKey) + history.m_pszSuffix).c_str(), true);
        if (!key.IsOpen())
            continue;
        // Entries of an earlier, longer list stay behind; FilterCount says how many count.
        const std::vector<std::string>& list = settings.*history.m_pList;
        for (std::size_t index = 0; index < list.size(); ++index)
            key.WriteString(EntryName(index).c_str(), list[index].c_str());
        key.WriteDword("FilterCount", static_cast<std::uint32_t>(list.size()));
        key.WriteString("LastSelectedFilter", (options.*history.m_pCurrent).c_str());
        key.Close();
    }
    mainKey.Close();
}

bool RegisterComponent(const char* name, const char* info, const char* exePath)
{
    // Without a name the entry would land on the list key itself.
    if (!name || !*name)
        return true;
    std::string path;
    if (exePath) {
        path = exePath;
    } else {
        std::error_code ec;
        path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    }
    RegistryKey key(kHkeyCurrentUser, (std::string(kComponentsKey) + name).c_str(), true);
    if (key.IsOpen()) {
        key.WriteString("Path", path.c_str());
        if (info)
            key.WriteString("Info", info);
    }
    key.Close();
    return true;
}
