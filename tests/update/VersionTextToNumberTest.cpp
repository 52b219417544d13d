#include "update/VersionTextToNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VersionTextToNumberTest, ConvertsVersionTexts)
{
    struct Case {
        std::string text;
        std::uint32_t expected;
    };
    const Case cases[] = {
        // The documented examples.
        {"2.8.5", 28500},
        {"2.8", 28000},
        {"2.8.10", 29000},
        {"2.10", 30000},
        {"3.0", 30000},
        {"2.8.5.1", 28510},
        {"1.2.3.4.5.6", 12345},
        {"V2.8", 8000},
        {"2, 8, 5, 0", 20000},
        {"", 0},
        // Empty pieces do not count.
        {"2..8.6", 28600},
        {".2.8.6.", 28600},
        {"...", 0},
        // The sixth and later pieces weigh nothing.
        {"1.2.3.4.5.9.9.9", 12345},
        // Leading blanks and a sign are read, the rest of a piece is not.
        {" 2. 8", 28000},
        {"+2.8", 28000},
        {"2beta.8rc1", 28000},
        // A negative piece wraps: larger than every ordinary version.
        {"-1", 4294967296u - 10000u},
        {"2.-1", 20000u - 1000u},
        // A huge piece saturates at 32 bits before it is weighted.
        {"99999999999", static_cast<std::uint32_t>(2147483647LL * 10000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VersionTextToNumber(c.text.c_str(), "."), c.expected);
    }
}

TEST(VersionTextToNumberTest, HonoursTheDelimiterSet)
{
    EXPECT_EQ(VersionTextToNumber("2,8 5", ", "), 28500u);
    EXPECT_EQ(VersionTextToNumber("2.8.5", ""), 20000u);
    EXPECT_EQ(VersionTextToNumber(nullptr, "."), 0u);
}

TEST(VersionTextToNumberTest, ReadsOnly299Characters)
{
    // "1", 297 points, "9": the 9 is character 300 and is cut off.
    const std::string cut = "1" + std::string(297, '.') + "9";
    ASSERT_EQ(cut.size(), 299u);
    EXPECT_EQ(VersionTextToNumber(cut.c_str(), "."), 19000u);
    const std::string tooLong = "1" + std::string(298, '.') + "9";
    EXPECT_EQ(VersionTextToNumber(tooLong.c_str(), "."), 10000u);
}

} // namespace
