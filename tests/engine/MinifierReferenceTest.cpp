/*
 * Randomised checks of the minifier. Generated pages, built from the tokens the rules react to,
 * are fed to HtmlMinifier in chunks of random size and must equal ReferenceMinify. A second test
 * bounds the output length: it may exceed the input only by one byte per output line feed, and
 * only in a CR LF file. A third test requires PlainRun's Copy and CopyScalar to stop at the same
 * index and write the same bytes for every start position. Fixed seeds make every failure repeat.
 */
#include "engine/HtmlMinifier.h"
#include "engine/PlainRun.h"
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
    // "\n" and "\r\n" are listed twice, so they come up twice as often as other tokens.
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
        // About 2 in 100 draws add a run of 1000 to 2100 of one character, pushing lines across
        // the 2047-character piece boundary. About 1 in 100 adds a zero byte.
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
    // Zero is listed three times, so three draws in seven skip nothing; UINT32_MAX copies the
    // whole page.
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
        // ASSERT ends the test at the first mismatch and prints the round, skip and page so it can
        // be reproduced.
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
        // Mirrors the model's rule: a CR is added before each LF only when the page's first LF
        // follows a CR.
        const bool bCrLf = firstLf != std::string::npos && firstLf > 0 && page[firstLf - 1] == '\r';
        ASSERT_LE(result.size(), page.size() + (bCrLf ? lineFeeds : 0)) << page;
    }
}

template <bool bFirstPass, bool bHtml>
void ComparePlainRuns(const char* line, int length)
{
    char wide[64];
    char portable[64];
    for (int from = 0; from < length; ++from) {
        char* wideEnd = wide;
        char* portableEnd = portable;
        // Copy takes the mode as a value, and 0 is HTML just as in IsRedundantBlank.
        const int mode = bHtml ? 0 : 1;
        const int wideStop = PlainRun::Copy<bFirstPass>(line, from, length, mode, wideEnd);
        const int portableStop = PlainRun::CopyScalar<bFirstPass, bHtml>(line, from, length, portableEnd);
        ASSERT_EQ(wideStop, portableStop) << line << " from " << from;
        ASSERT_EQ(std::string(wide, wideEnd), std::string(portable, portableEnd)) << line << " from " << from;
    }
}

TEST(MinifierReferenceTest, WideAndPortableCopyStopAtTheSamePlace)
{
    std::mt19937 random(5);
    const char alphabet[] = " \t\n<>ab;'";
    for (int round = 0; round < 2000; ++round) {
        // A guard byte before the line and slack after it, as the piece buffers have.
        char buffer[1 + 40 + 1 + 32] = {};
        char* line = buffer + 1;
        const int length = std::uniform_int_distribution<int>(1, 40)(random);
        for (int i = 0; i < length; ++i)
            line[i] = alphabet[std::uniform_int_distribution<int>(0, sizeof(alphabet) - 2)(random)];
        ComparePlainRuns<true, true>(line, length);
        ComparePlainRuns<true, false>(line, length);
        ComparePlainRuns<false, true>(line, length);
        ComparePlainRuns<false, false>(line, length);
    }
}

} // namespace
