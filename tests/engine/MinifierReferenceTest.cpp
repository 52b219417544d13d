#include "engine/HtmlMinifier.h"
#include "engine/StringSink.h"

#include "ReferenceMinifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace {

/// Pages made of the pieces the rules react to, with long runs now and then
/// so that lines cross the 2047-character piece boundary.
std::string RandomPage(std::mt19937& random)
{
    static const char* const kTokens[] = {
        "<script>", "<SCRIPT language=\"js\">", "<script language>", "<p language=x>", "</script>", "</ScRiPt>",
        "<script src=", "//", "/", "-->", "\"", "'", "\\", " ", "   ", "\t", "\n", "\n", "\r\n", "\r\n", "\r",
        ">", "<", "x", "return", ";", "+", "-", "*", "{", "}", "=", "http://a", "\x1a", "\xE9", "<b>", "</b>",
    };
    constexpr std::size_t kCount = sizeof(kTokens) / sizeof(kTokens[0]);
    std::string page;
    const int tokens = std::uniform_int_distribution<int>(0, 300)(random);
    for (int t = 0; t < tokens; ++t) {
        const int kind = std::uniform_int_distribution<int>(0, 99)(random);
        if (kind < 2) {
            const char fill = "x ;/"[std::uniform_int_distribution<int>(0, 3)(random)];
            page.append(static_cast<std::size_t>(std::uniform_int_distribution<int>(1000, 2100)(random)), fill);
        } else if (kind < 3) {
            page += '\0';
        } else {
            page += kTokens[std::uniform_int_distribution<std::size_t>(0, kCount - 1)(random)];
        }
    }
    return page;
}

std::uint32_t RandomSkip(std::mt19937& random)
{
    static const std::uint32_t kSkips[] = {0, 0, 0, 1, 2, 5, UINT32_MAX};
    return kSkips[std::uniform_int_distribution<int>(0, 6)(random)];
}

TEST(MinifierReferenceTest, StreamedMinifierMatchesTheLineByLineModel)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        const std::string page = RandomPage(random);
        const std::uint32_t skip = RandomSkip(random);
        const std::string expected = ReferenceMinify(page, skip);

        // Chunks of random size: the result must not depend on how the file is read.
        StringSink sink;
        HtmlMinifier minifier(skip, sink);
        for (std::size_t i = 0; i < page.size();) {
            const std::size_t n = std::min<std::size_t>(page.size() - i,
                                                        std::uniform_int_distribution<std::size_t>(1, 3000)(random));
            minifier.Feed(page.data() + i, n);
            i += n;
        }
        minifier.Finish();
        ASSERT_EQ(sink.m_strText, expected) << "round " << round << ", skip " << skip << ", input:\n" << page;
    }
}

TEST(MinifierReferenceTest, OutputNeverGrowsExceptByCrLf)
{
    std::mt19937 random(77);
    for (int round = 0; round < 500; ++round) {
        const std::string page = RandomPage(random);
        const std::string result = HtmlMinifier::MinifyString(page, RandomSkip(random));
        const std::size_t lineFeeds = static_cast<std::size_t>(std::count(result.begin(), result.end(), '\n'));
        const std::size_t firstLf = page.find('\n');
        const bool bCrLf = firstLf != std::string::npos && firstLf > 0 && page[firstLf - 1] == '\r';
        ASSERT_LE(result.size(), page.size() + (bCrLf ? lineFeeds : 0)) << page;
    }
}

} // namespace
