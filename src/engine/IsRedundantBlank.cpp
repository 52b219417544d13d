#include "engine/IsRedundantBlank.h"

#include <cstring>

namespace {

bool IsIdentifierChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
        || c >= 0x80;
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

bool WouldJoinTokens(char before, char after)
{
    if (IsIdentifierChar(static_cast<unsigned char>(before)) && IsIdentifierChar(static_cast<unsigned char>(after)))
        return true;
    return (before == '+' && after == '+') || (before == '-' && after == '-') || (before == '/' && after == '/')
        || (before == '/' && after == '*');
}

int IsRedundantBlank(const char* line, int pos, int mode)
{
    // The position must lie on a character of the line, or the forward scans
    // below would run past its terminating zero.
    if (line == nullptr || pos < 0 || std::memchr(line, '\0', static_cast<std::size_t>(pos) + 1) != nullptr)
        return 0;

    if (mode == kHtmlMode) {
        int before = pos - 1;
        while (before >= 0 && (line[before] == ' ' || line[before] == '\t' || line[before] == '\n'))
            --before;
        int after = pos + 1;
        while (line[after] == ' ' || line[after] == '\t' || line[after] == '\n')
            ++after;
        return (before >= 0 && line[before] == '>' && line[after] == '<') ? 1 : 0;
    }

    int count = 0;
    int before = pos - 1;
    while (before >= 0 && line[before] == ' ') {
        ++count;
        --before;
    }
    int after = pos + 1;
    while (line[after] == ' ') {
        ++count;
        ++after;
    }
    if (before >= 0 && IsQuote(line[before]) && IsQuote(line[after]))
        return 0;
    if (count < 2)
        return 0;

    // The first character of a run that separates two tokens stays, so that
    // the run shrinks to one separator instead of gluing the tokens together.
    if (pos > 0 && IsBlankOrTab(line[pos - 1]))
        return 1;
    int runEnd = pos + 1;
    while (IsBlankOrTab(line[runEnd]))
        ++runEnd;
    if (pos == 0 || line[pos - 1] == '\n' || line[runEnd] == '\0' || line[runEnd] == '\n')
        return 1;
    return WouldJoinTokens(line[pos - 1], line[runEnd]) ? 0 : 1;
}
