#include "update/VersionTextToNumber.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

/// The texts compared live in 300-byte fields; anything longer is cut the
/// same way before conversion.
constexpr std::size_t kMaxVersionLength = 299;

/// The leading number of `token` as the standard decimal conversion reads
/// it: blanks skipped, optional sign, digits up to the first other character.
/// Values beyond 32 bits saturate, as the 32-bit conversion does.
std::int32_t LeadingNumber(const std::string& token)
{
    const long long value = std::strtoll(token.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::uint32_t VersionTextToNumber(const char* pszVersion, const char* pszDelimiters)
{
    if (!pszVersion)
        return 0;
    std::string_view text(pszVersion, strnlen(pszVersion, kMaxVersionLength));
    const std::string_view delimiters = pszDelimiters ? std::string_view(pszDelimiters) : std::string_view();

    std::uint32_t sum = 0;
    std::int64_t weight = 10000;
    std::size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(delimiters, pos);
        if (pos == std::string_view::npos)
            break;
        std::size_t end = text.find_first_of(delimiters, pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::int64_t product = static_cast<std::int64_t>(LeadingNumber(std::string(text.substr(pos, end - pos)))) * weight;
        sum += static_cast<std::uint32_t>(product);
        weight /= 10;
        pos = end;
    }
    return sum;
}
