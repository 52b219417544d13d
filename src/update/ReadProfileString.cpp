/*
 * Looks up one INI value without copying the text. FindValue reads the text line by line as string
 * views and tracks whether the current line lies inside the wanted section. ReadProfileString
 * starts from the default, takes the found value instead when there is one, and copies it into the
 * caller's buffer. The text is scanned anew on every call.
 */
#include "update/ReadProfileString.h"

#include "update/NoCaseText.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

/// The value of `key` inside `section`, or nothing when either is missing.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section, std::string_view key)
{
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the rest is then emptied, so the loop ends after this
        // line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Trim removes only blanks and tabs, so the CR of a CR LF ending has to go first.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        // A line that starts with '[' but has no ']' is no header and falls through to the key
        // test below.
        if (!trimmed.empty() && trimmed.front() == '[') {
            const std::size_t close = trimmed.find(']');
            if (close != std::string_view::npos) {
                // A second section of the same name is never reached: the
                // first one ends the search either way.
                if (inSection)
                    return std::nullopt;
                // Only the text between '[' and the first ']' counts, trimmed: "[ Main ] x" names
                // section Main.
                inSection = EqualsNoCase(Trim(trimmed.substr(1, close - 1)), section);
                continue;
            }
        }
        if (!inSection)
            continue;
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos || !EqualsNoCase(Trim(trimmed.substr(0, equals)), key))
            continue;
        std::string_view value = Trim(trimmed.substr(equals + 1));
        // Quotes come off only as a matching pair: 'a' gives a, while "a' stays as it is.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

} // namespace

std::size_t ReadProfileString(std::string_view text, const char* pszSection, const char* pszKey,
                              const char* pszDefault, char* pszResult, std::size_t nSize)
{
    if (!pszResult || nSize == 0)
        return 0;
    std::string_view value = pszDefault ? std::string_view(pszDefault) : std::string_view();
    if (pszSection && pszKey) {
        if (const auto found = FindValue(text, pszSection, pszKey))
            value = *found;
    }
    // Example: value "hello" with nSize 4 copies "hel" and returns 3.
    const std::size_t length = std::min(value.size(), nSize - 1);
    // memcpy is skipped for an empty value, whose data pointer may be null.
    if (length > 0)
        std::memcpy(pszResult, value.data(), length);
    pszResult[length] = '\0';
    return length;
}
