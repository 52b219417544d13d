#ifndef TERSIVA_UPDATE_VERSIONTEXTTONUMBER_H
#define TERSIVA_UPDATE_VERSIONTEXTTONUMBER_H

#include <cstdint>

/// Turns a version text into one number for comparison: the text (cut to
/// 299 characters) is split at any of `pszDelimiters`, empty pieces are
/// skipped, and the leading number of each piece is weighted 10000, 1000,
/// 100, 10, 1 and 0 from the sixth piece on. "2.8.5" gives 28500, "2.10"
/// gives 30000 like "3.0". The sum wraps modulo 2^32, so "-1" is larger than
/// every ordinary version. A null text gives 0.
std::uint32_t VersionTextToNumber(const char* pszVersion, const char* pszDelimiters);

#endif
