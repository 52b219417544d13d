#include "engine/ScriptBlock.h"

#include "engine/ByteScan.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

/// True when `text` starts with the upper-case `word` (letter case ignored).
/// `text` must hold at least strlen(word) characters.
bool StartsWithUpper(const char* text, const char* word)
{
    for (; *word != '\0'; ++word, ++text) {
        if (Upper(*text) != *word)
            return false;
    }
    return true;
}

} // namespace

int FindFrom(const char* text, const char* sub, int start)
{
    if (text == nullptr || sub == nullptr || start < 0)
        return -1;
    if (std::memchr(text, '\0', static_cast<std::size_t>(start)) != nullptr)
        return -1;
    const char* found = std::strstr(text + start, sub);
    return found == nullptr ? -1 : static_cast<int>(found - text);
}

void ScriptBlock::AnalyseLine(const char* line, int length, bool bLanguageRule)
{
    nScriptStart = None;
    int openTag = None;
    int scriptEnd = None; // a local, so that the scan keeps it in a register
    const char* end = line + length;
    // Both tags begin with "<": one scan finds the first of each. Markup is
    // full of "<", so the wide scan only stops at "<S" and "</S" (either case).
    auto CheckTag = [&](const char* p) {
        if (p[1] == '/') {
            if (scriptEnd == None && end - p >= 8 && StartsWithUpper(p + 2, "SCRIPT"))
                scriptEnd = static_cast<int>(p - line);
        } else if (openTag == None && end - p >= 7 && StartsWithUpper(p + 1, "SCRIPT")) {
            openTag = static_cast<int>(p - line);
        }
    };
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i lowerS = _mm_set1_epi8('s');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    // Checks the candidates among the 16 positions from p whose "<" are `isLt`.
    auto CheckBlock = [&](const char* p, __m128i isLt) {
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
        const __m128i nextS = _mm_cmpeq_epi8(_mm_or_si128(next, caseBit), lowerS);
        const __m128i slashS = _mm_and_si128(_mm_cmpeq_epi8(next, slash),
                                             _mm_cmpeq_epi8(_mm_or_si128(second, caseBit), lowerS));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(isLt, _mm_or_si128(nextS, slashS))));
        for (; mask != 0 && (openTag == None || scriptEnd == None); mask &= mask - 1) {
            const char* q = p + __builtin_ctz(mask);
            if (q >= end)
                return;
            CheckTag(q);
        }
    };
    const char* p = line;
    // Two blocks at a time while both lie in the line, then the padded tail.
    for (; end - p >= 32 && (openTag == None || scriptEnd == None); p += 32) {
        const __m128i lt0 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lt);
        const __m128i lt1 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), lt);
        if (_mm_movemask_epi8(_mm_or_si128(lt0, lt1)) == 0)
            continue;
        CheckBlock(p, lt0);
        CheckBlock(p + 16, lt1);
    }
    for (; p < end && (openTag == None || scriptEnd == None); p += 16) {
        const __m128i isLt = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lt);
        if (_mm_movemask_epi8(isLt) != 0)
            CheckBlock(p, isLt);
    }
#else
    for (const char* p = line; p < end && (openTag == None || scriptEnd == None); ++p) {
        p = ByteScan::FindPadded(p, end, '<');
        if (p == nullptr)
            break;
        CheckTag(p);
    }
#endif
    nScriptEnd = scriptEnd;
    if (openTag == None)
        return;
    const char* close = ByteScan::FindPadded(line + openTag + 7, end, '>');
    nScriptStart = close != nullptr ? static_cast<int>(close - line) : length;
    if (!bLanguageRule)
        return;

    // Only an "L" or "l" can start the attribute's name.
    const char* lastStart = length >= 8 ? end - 7 : line; // the word must fit in the line
    for (const char* p = line; p < lastStart; ++p) {
        p = ByteScan::FindLetterPadded(p, lastStart, 'l');
        if (p == nullptr)
            break;
        if (!StartsWithUpper(p, "LANGUAGE"))
            continue;
        const int i = static_cast<int>(p - line);
        bool bEquals = false;
        int k = i;
        while (k < length && line[k] != '>') {
            bEquals = bEquals || line[k] == '=';
            ++k;
        }
        if (!bEquals)
            nScriptStart = None;
        else
            nScriptStart = k; // the ">" or, when the line ends first, beyond the line
        break;
    }
}

int ScriptBlock::FindCommentCut(const char* line, int length) const
{
    if (nScriptStart == length)
        return -1; // the block does not start on this line
    const char* end = line + length;
    const void* slashes = nullptr;
    for (const char* p = line; p + 1 < end; ++p) {
        p = ByteScan::FindPadded(p, end - 1, '/');
        if (p == nullptr)
            break;
        if (p[1] == '/') {
            slashes = p;
            break;
        }
    }
    if (slashes == nullptr)
        return -1;
    // A line that holds "-->" may be the end of an HTML comment that hides the
    // script from old browsers; cutting there would swallow it.
    for (const char* p = line; p + 2 < end; ++p) {
        p = ByteScan::FindPadded(p, end - 2, '-');
        if (p == nullptr)
            break;
        if (p[1] == '-' && p[2] == '>')
            return -1;
    }

    char quote = 0;
    for (int i = 0; i < length; ++i) {
        const char c = line[i];
        if (quote != 0) {
            if (c == '\\')
                ++i; // the escaped character never closes the stretch
            else if (c == quote)
                quote = 0;
            continue;
        }
        const bool inCode = (nScriptStart == None || i > nScriptStart) && (nScriptEnd == None || i < nScriptEnd);
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '/' && i + 1 < length && line[i + 1] == '/') {
            if (inCode)
                return i;
        } else if (c == '/' && i + 1 < length && line[i + 1] == '*' && inCode) {
            // A "//" inside a block comment ("/* http://host */") is no line
            // comment: cutting there would remove the closing "*/".
            int close = i + 2;
            while (close + 1 < length && !(line[close] == '*' && line[close + 1] == '/'))
                ++close;
            if (close + 1 >= length)
                return -1;
            i = close + 1;
        }
    }
    return -1;
}
