#ifndef TERSIVA_UPDATE_READPROFILESTRING_H
#define TERSIVA_UPDATE_READPROFILESTRING_H

#include <cstddef>
#include <string_view>

/// Reads one value from INI-format text ("[section]" lines, then "key=value"
/// lines), the way the classic profile reader does:
/// - section and key names match without regard to case; the first match wins;
/// - the value is the text after the first "=", with blanks and tabs around it
///   removed, and one pair of enclosing double or single quotes removed;
/// - a missing section or key gives `pszDefault` (null counts as "");
/// - the result is cut to `nSize` - 1 characters and always zero-terminated.
/// Lines may end in LF or CR LF. Returns the number of characters copied.
/// With `nSize` 0 nothing is written.
std::size_t ReadProfileString(std::string_view text, const char* pszSection, const char* pszKey,
                              const char* pszDefault, char* pszResult, std::size_t nSize);

#endif
