#ifndef TERSIVA_APP_STOREDSETTINGS_H
#define TERSIVA_APP_STOREDSETTINGS_H

#include "engine/CompressionOptions.h"

#include <string>
#include <vector>

/// Everything the settings store loads and saves: the options as they stood
/// when the main dialog closed, and the three combo boxes' histories in
/// display order, top entry first.
struct StoredSettings {
    CompressionOptions m_options;
    std::vector<std::string> m_filterHistory;
    std::vector<std::string> m_sourceFolderHistory;
    std::vector<std::string> m_extraFolderHistory;
};

/// Reads the settings; anything not stored keeps its default.
StoredSettings LoadSettings();
/// Writes the settings; failures are silent.
void SaveSettings(const StoredSettings& settings);
/// Writes the program's entry in the maker's list of installed components.
/// `info` may be null; a null `exePath` means the running executable.
bool RegisterComponent(const char* name, const char* info, const char* exePath);

#endif
