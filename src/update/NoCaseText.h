#ifndef TERSIVA_UPDATE_NOCASETEXT_H
#define TERSIVA_UPDATE_NOCASETEXT_H

#include <algorithm>
#include <string_view>

/// ASCII letter-case folding for names and schemes; the locale must not
/// change how a key or an address is matched.
inline char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

#endif
