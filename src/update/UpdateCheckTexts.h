#ifndef TERSIVA_UPDATE_UPDATECHECKTEXTS_H
#define TERSIVA_UPDATE_UPDATECHECKTEXTS_H

#include "update/VersionFileInfo.h"

#include <string>

/// The texts of the update check, shared by the window and the batch command.
/// They keep their long-standing wording, spelling slips included.
namespace UpdateCheckTexts {

#define TERSIVA_NEW_VERSION_DETAILS                                                                                    \
    "A new version ofTersiva is available.\n\nDetails:\nVersion: \t%s\nDate: \t%s\nSize: \t%s\n\n"
#define TERSIVA_NEW_VERSION_QUESTION "Would you like to go to the Orlentek website ?"

inline constexpr const char* kCaption = "Checking web for new version...";
inline constexpr const char* kNoNewVersion = "Sorry, no new version available.";
/// The three %s take VERSION, DATE and SIZE.
inline constexpr const char* kNewVersion = TERSIVA_NEW_VERSION_DETAILS TERSIVA_NEW_VERSION_QUESTION;
inline constexpr const char* kNewVersionDetails = TERSIVA_NEW_VERSION_DETAILS;
inline constexpr const char* kConnecting = "Connecting...";
inline constexpr const char* kInitiating = "Initiating...";
inline constexpr const char* kRetrieving = "Retrieving data from server...";
inline constexpr const char* kAnalyzing = "Analyzing data...";
inline constexpr const char* kFailure = "An error occured while checking version or while attempting to go online. "
                                        "Please go online manually and try again.";

#undef TERSIVA_NEW_VERSION_DETAILS
#undef TERSIVA_NEW_VERSION_QUESTION

/// Text 5 with the record's VERSION, DATE and SIZE filled in; without the
/// closing question when `bWithQuestion` is false.
std::string FormatNewVersion(const VersionFileInfo& info, bool bWithQuestion);

/// The progress window's text for a phase (0..3), or null for any other.
const char* PhaseText(int nPhase);

} // namespace UpdateCheckTexts

#endif
