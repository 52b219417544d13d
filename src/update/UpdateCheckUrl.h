#ifndef TERSIVA_UPDATE_UPDATECHECKURL_H
#define TERSIVA_UPDATE_UPDATECHECKURL_H

#include <string>
#include <string_view>

/// Environment variable through which an administrator (or a test) points
/// the update check at another version-information file.
inline constexpr const char* kUpdateUrlVariable = "TERSIVA_UPDATE_URL";

/// The address of the version-information file: TERSIVA_UPDATE_URL when it
/// is set and not empty, else the address the build was configured with.
std::string GetUpdateCheckUrl();

/// True for an "http://" or "https://" address (any letter case) with a host
/// and without blanks or control characters: the only addresses the update
/// check hands to the browser.
bool IsWebAddress(std::string_view address);

#endif
