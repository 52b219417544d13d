#include "engine/BlankRun.h"

#include "engine/IsRedundantBlank.h"

#include <cstring>

namespace {

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool IsHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

char* BlankRun::WriteHtml(const char* line, int from, int to, char* out)
{
    // Every position of the run sees the same neighbours.
    int before = from - 1;
    while (before >= 0 && IsHtmlSpace(line[before]))
        --before;
    if (before >= 0 && line[before] == '>') {
        int after = to;
        while (IsHtmlSpace(line[after]))
            ++after;
        if (line[after] == '<')
            return out;
    }
    std::memset(out, ' ', static_cast<std::size_t>(to - from));
    return out + (to - from);
}

char* BlankRun::WriteScript(const char* line, int from, int to, char* out)
{
    // Most runs are whole runs of blanks (indentation, padding): every
    // position then has the same count and neighbours, and only the first
    // position can differ, through the token rule.
    if ((from == 0 || line[from - 1] != ' ') && line[to] != ' '
        && std::memchr(line + from, '\t', static_cast<std::size_t>(to - from)) == nullptr) {
        const int length = to - from;
        const bool bQuoted = from > 0 && IsQuote(line[from - 1]) && IsQuote(line[to]);
        if (length < 3 || bQuoted) {
            std::memset(out, ' ', static_cast<std::size_t>(length));
            return out + length;
        }
        if (from > 0 && !IsBlankOrTab(line[from - 1]) && line[from - 1] != '\n') {
            int runEnd = to;
            while (IsBlankOrTab(line[runEnd]))
                ++runEnd;
            if (line[runEnd] != '\0' && line[runEnd] != '\n' && WouldJoinTokens(line[from - 1], line[runEnd]))
                *out++ = ' ';
        }
        return out;
    }

    // Nearest non-blank before and after the current position; the counts of
    // the rule are the blanks between them.
    int before = from - 1;
    while (before >= 0 && line[before] == ' ')
        --before;
    int after = from + 1;
    while (line[after] == ' ')
        ++after;

    for (int pos = from; pos < to; ++pos) {
        if (after <= pos) {
            after = pos + 1;
            while (line[after] == ' ')
                ++after;
        }
        const int count = (pos - before - 1) + (after - pos - 1);
        bool bKeep = count < 2 || (before >= 0 && IsQuote(line[before]) && IsQuote(line[after]));
        if (!bKeep && pos > 0 && !IsBlankOrTab(line[pos - 1]) && line[pos - 1] != '\n') {
            int runEnd = pos + 1;
            while (IsBlankOrTab(line[runEnd]))
                ++runEnd;
            bKeep = line[runEnd] != '\0' && line[runEnd] != '\n' && WouldJoinTokens(line[pos - 1], line[runEnd]);
        }
        if (bKeep)
            *out++ = ' ';
        if (line[pos] != ' ')
            before = pos;
    }
    return out;
}
