/*
 * Tests the profile-text reader that pulls one key's value out of a named section of INI-style
 * text, such as a downloaded version file. A helper runs every call against a guard-filled buffer
 * and checks the returned length, and that no byte is written past the given size. The cases cover
 * matching rules, quotes, line ends, defaults and truncation.
 */
#include "update/ReadProfileString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Read(const std::string& text, const char* section, const char* key, std::size_t size = 100,
                 const char* def = "")
{
    // One extra byte beyond the field, prefilled with '#', serves as a guard that must survive the
    // call.
    std::vector<char> buffer(size + 1, '#');
    const std::size_t length = ReadProfileString(text, section, key, def, buffer.data(), size);
    // With size 0 the buffer holds no terminated string, so it is not read and a marker is
    // returned instead; the reported length must then be 0.
    const std::string result = size > 0 ? std::string(buffer.data()) : std::string("<untouched>");
    EXPECT_EQ(length, size > 0 ? result.size() : 0u);
    if (size > 0) {
        // Nothing written past the field.
        EXPECT_EQ(buffer[size], '#');
    }
    return result;
}

TEST(ReadProfileStringTest, FindsValuesTheWayTheProfileReaderDoes)
{
    struct Case {
        const char* name;
        std::string text;
        const char* key;
        std::string expected;
    };
    // Section and key names match without regard to case, and blanks around names and values are
    // trimmed. One pair of matching quotes is removed, and the first occurrence of the key decides
    // even when its value is empty.
    const Case cases[] = {
        {"plain", "[VERSIONINFO]\nVERSION=2.9\n", "VERSION", "2.9"},
        {"key and section in other case", "[VersionInfo]\nversion=2.9\n", "VERSION", "2.9"},
        {"blanks and tabs around", "  [ VERSIONINFO ]  \n \tVERSION \t= \t2.9 beta \t\n", "VERSION", "2.9 beta"},
        {"double quotes removed", "[VERSIONINFO]\nTITLE=\" Tersiva 3 \"\n", "TITLE", " Tersiva 3 "},
        {"single quotes removed", "[VERSIONINFO]\nTITLE='x'\n", "TITLE", "x"},
        {"only one pair removed", "[VERSIONINFO]\nTITLE=\"\"x\"\"\n", "TITLE", "\"x\""},
        {"unmatched quotes kept", "[VERSIONINFO]\nTITLE=\"x'\n", "TITLE", "\"x'"},
        {"lone quote kept", "[VERSIONINFO]\nTITLE=\"\n", "TITLE", "\""},
        {"CR LF lines", "[VERSIONINFO]\r\nDATE=2024-01-02\r\nSIZE=1 MB\r\n", "DATE", "2024-01-02"},
        {"last line without end", "[VERSIONINFO]\nSIZE=1 MB", "SIZE", "1 MB"},
        {"equals sign in value", "[VERSIONINFO]\nINFO=http://x/?a=b\n", "INFO", "http://x/?a=b"},
        {"first key wins", "[VERSIONINFO]\nVERSION=1\nVERSION=2\n", "VERSION", "1"},
        {"empty value", "[VERSIONINFO]\nVERSION=\nVERSION=2\n", "VERSION", ""},
        {"key of another section", "[OTHER]\nVERSION=9\n[VERSIONINFO]\nTITLE=t\n", "VERSION", ""},
        {"section ends at the next one", "[VERSIONINFO]\nTITLE=t\n[OTHER]\nVERSION=9\n", "VERSION", ""},
        {"no section at all", "VERSION=9\n", "VERSION", ""},
        {"missing key", "[VERSIONINFO]\nTITLE=t\n", "VERSION", ""},
        {"line without equals sign", "[VERSIONINFO]\nVERSION\nVERSION=3\n", "VERSION", "3"},
        {"HTML error page", "<html><body>500 Internal Server Error</body></html>", "VERSION", ""},
        {"empty text", "", "VERSION", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.text, "VERSIONINFO", c.key), c.expected);
    }
}

TEST(ReadProfileStringTest, MissingValueGivesTheDefault)
{
    EXPECT_EQ(Read("[VERSIONINFO]\n", "VERSIONINFO", "VERSION", 100, "none"), "none");
    // A null default acts like an empty one.
    EXPECT_EQ(Read("[VERSIONINFO]\n", "VERSIONINFO", "VERSION", 100, nullptr), "");
    EXPECT_EQ(Read("[VERSIONINFO]\nVERSION=1\n", "VERSIONINFO", "VERSION", 100, "none"), "1");
}

TEST(ReadProfileStringTest, CutsToTheFieldSizeLessOne)
{
    const std::string text = "[VERSIONINFO]\nDATE=2024-01-02 12:34:56 UTC\n"; // 23 characters
    // The size counts the terminating zero: of the 23-character value, size 24 keeps all of it, 23
    // keeps 22 characters and 20 keeps 19.
    EXPECT_EQ(Read(text, "VERSIONINFO", "DATE", 20), "2024-01-02 12:34:56");
    EXPECT_EQ(Read(text, "VERSIONINFO", "DATE", 24), "2024-01-02 12:34:56 UTC");
    EXPECT_EQ(Read(text, "VERSIONINFO", "DATE", 23), "2024-01-02 12:34:56 UT");
    EXPECT_EQ(Read(text, "VERSIONINFO", "DATE", 1), "");
    EXPECT_EQ(Read(text, "VERSIONINFO", "DATE", 0), "<untouched>");
    // The default is cut the same way: size 3 leaves two characters of "default".
    EXPECT_EQ(Read(text, "VERSIONINFO", "MISSING", 3, "default"), "de");
}

} // namespace
