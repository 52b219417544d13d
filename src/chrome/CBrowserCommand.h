#ifndef TERSIVA_CHROME_CBROWSERCOMMAND_H
#define TERSIVA_CHROME_CBROWSERCOMMAND_H

#include <filesystem>
#include <string>
#include <vector>

class ProcessLauncher;

/// The default web browser's own command line, for when the desktop cannot
/// open an address itself: the desktop's default application for text/html
/// (asked of xdg-mime), its desktop file found in the XDG data folders, and
/// that file's Exec line split into arguments without a shell, the address
/// put in as one argument.
class CBrowserCommand {
public:
    /// The complete command for `address`. False when there is no default
    /// browser or its desktop file is missing or unusable.
    static bool ForAddress(ProcessLauncher& launcher, const std::string& address, std::vector<std::string>* argv);

    /// The desktop file id of the default application for text/html, e.g.
    /// "browser.desktop". False when xdg-mime fails or names none.
    static bool QueryDefaultDesktopId(ProcessLauncher& launcher, std::string* desktopId);

    /// The desktop file for an id, searched in $XDG_DATA_HOME and
    /// $XDG_DATA_DIRS (with their defaults), where "vendor-name.desktop" may
    /// also live as "vendor/name.desktop". Empty when not found.
    static std::filesystem::path FindDesktopFile(const std::string& desktopId);

    /// The Exec and Name values of the file's [Desktop Entry] group. False
    /// when the file cannot be read or has no Exec value.
    static bool ReadDesktopEntry(const std::filesystem::path& file, std::string* exec, std::string* name);

    /// Splits an Exec value into arguments as the desktop entry rules say:
    /// escapes of the value, double-quoted arguments, field codes. %u %U %f
    /// %F become `address` as one argument (appended at the end when the line
    /// has none of them), %c the name, %k the file, %% a percent sign; other
    /// codes are dropped. False for an unterminated quote or no program.
    static bool SplitExec(const std::string& exec, const std::string& address, const std::string& name,
                          const std::string& desktopFile, std::vector<std::string>* argv);
};

#endif
