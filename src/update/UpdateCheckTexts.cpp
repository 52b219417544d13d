/*
 * Builds the texts that need work at run time: the new-version offer with its three values filled
 * in, and the progress text for a phase number.
 */
#include "update/UpdateCheckTexts.h"

namespace UpdateCheckTexts {

std::string FormatNewVersion(const VersionFileInfo& info, bool bWithQuestion)
{
    // Filled in piece by piece, so a "%" in a value is just a character.
    const char* values[] = {info.m_szVersion, info.m_szDate, info.m_szSize};
    const std::string pattern = bWithQuestion ? kNewVersion : kNewVersionDetails;
    std::string result;
    std::size_t next = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t marker = pattern.find("%s", pos);
        // Any "%s" after the third value stays in the text as written; a pattern with fewer
        // markers leaves values unused.
        if (marker == std::string::npos || next == std::size(values))
            break;
        result.append(pattern, pos, marker - pos);
        result += values[next++];
        pos = marker + 2;
    }
    result.append(pattern, pos, std::string::npos);
    return result;
}

const char* PhaseText(int nPhase)
{
    switch (nPhase) {
    case 0: return kConnecting;
    case 1: return kInitiating;
    case 2: return kRetrieving;
    case 3: return kAnalyzing;
    default: return nullptr;
    }
}

} // namespace UpdateCheckTexts
