/*
 * Chooses the update address, with the environment taking precedence over the build default, and
 * checks addresses before they reach the browser.
 */
#include "update/UpdateCheckUrl.h"

#include "update/NoCaseText.h"

#include <TersivaVersion.h>

#include <algorithm>
#include <cstdlib>

std::string GetUpdateCheckUrl()
{
    const char* overridden = std::getenv(kUpdateUrlVariable);
    if (overridden && *overridden)
        return overridden;
    return TERSIVA_DEFAULT_UPDATE_URL;
}

bool IsWebAddress(std::string_view address)
{
    std::string_view rest;
    if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;
    // Scans the whole address, scheme included, for bytes up to space and for DEL.
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}
