/*
 * Tests RegistryFile, an in-memory key tree that writes and reads the registry export text format.
 * Values go in through SetValue or CreateKey and come out through FindValue, Serialize produces
 * the text and Parse reads it back, so most tests make a full round trip. The cases cover quoting
 * and escaping, the hex forms used for data a quoted string or a dword cannot hold, wrapping of
 * long lines, keys compared without case that keep their first spelling, hand-edited and UTF-16
 * input, and malformed text that must leave the tree unchanged.
 */
#include "platform/RegistryFile.h"

#include "platform/RegistryTypes.h"

#include <gtest/gtest.h>

namespace {

const std::string kKey = "HKEY_CURRENT_USER\\SOFTWARE\\Orlentek\\Tersiva";

// Builds the four bytes of a dword low byte first: 10 becomes 0a 00 00 00.
std::string Dword(std::uint32_t number)
{
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>(number >> (8 * i));
    return data;
}

// String data carries its terminating zero; several cases below drop or move that zero to force
// the hex(1) form.
std::string Sz(const std::string& text)
{
    return text + std::string(1, '\0');
}

} // namespace

TEST(RegistryFile, WritesTheExportFormatAndReadsEveryValueBackExactly)
{
    struct Case {
        const char* name;
        std::uint32_t type;
        std::string data;
        const char* line;  // the line expected in the text, null when only the round trip matters
    };
    // 100 bytes of hex need far more room than one text line, so this value must be wrapped.
    const std::string longBinary(100, '\xAB');
    // The empty name is written as "@"; expand and multi strings always use hex(2) and hex(7) even
    // when printable; type 11, which has no named constant, is written as hex(b), its number in
    // hex; a dword of other than four bytes falls back to hex(4).
    const Case cases[] = {
        {"Folder", kRegSz, Sz("C:\\Web\\ \"quoted\""), "\"Folder\"=\"C:\\\\Web\\\\ \\\"quoted\\\"\""},
        {"Empty", kRegSz, Sz(""), "\"Empty\"=\"\""},
        {"Bytes8", kRegSz, Sz("gr\xC3\xBC\xDF"), "\"Bytes8\"=\"gr\xC3\xBC\xDF\""},
        {"Count", kRegDword, Dword(0xFFFFFFFF), "\"Count\"=dword:ffffffff"},
        {"Small", kRegDword, Dword(10), "\"Small\"=dword:0000000a"},
        {"", kRegSz, Sz("default"), "@=\"default\""},
        {"Back\\slash\"Name", kRegSz, Sz("x"), "\"Back\\\\slash\\\"Name\"=\"x\""},
        {"Expand", kRegExpandSz, Sz("%HOME%"), "\"Expand\"=hex(2):25,48,4f,4d,45,25,00"},
        {"Multi", kRegMultiSz, std::string("a\0b\0\0", 5), "\"Multi\"=hex(7):61,00,62,00,00"},
        {"Qword", 11, std::string(8, '\x01'), "\"Qword\"=hex(b):01,01,01,01,01,01,01,01"},
        {"NoBytes", kRegBinary, "", "\"NoBytes\"=hex:"},
        // Texts a quoted string cannot carry unchanged fall back to hex.
        {"TwoLines", kRegSz, Sz("a\nb"), "\"TwoLines\"=hex(1):61,0a,62,00"},
        {"Unended", kRegSz, "ab", "\"Unended\"=hex(1):61,62"},
        {"InnerZero", kRegSz, Sz(std::string("a\0b", 3)), "\"InnerZero\"=hex(1):61,00,62,00"},
        {"ZeroSize", kRegSz, "", "\"ZeroSize\"=hex(1):"},
        {"ShortDword", kRegDword, "\x01\x02", "\"ShortDword\"=hex(4):01,02"},
        {"Long", kRegBinary, longBinary, nullptr},
    };
    RegistryFile file;
    for (const Case& c : cases)
        ASSERT_TRUE(file.SetValue(kKey, c.name, c.type, c.data)) << c.name;
    const std::string text = file.Serialize();
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the header and a blank line.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n\n", 0), 0u);
    EXPECT_NE(text.find("\n[" + kKey + "]\n"), std::string::npos);
    // Long data is wrapped like the registry editor does it.
    EXPECT_NE(text.find(",\\\n  ab,"), std::string::npos);

    RegistryFile reread;
    std::string error;
    ASSERT_TRUE(reread.Parse(text, &error)) << error << "\n" << text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.line) {
            // The expected line is searched with a newline on each side, so it must stand as a
            // whole line.
            EXPECT_NE(text.find(std::string("\n") + c.line + "\n"), std::string::npos) << text;
        }
        const RegistryFile::Value* value = reread.FindValue(kKey, c.name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->m_nType, c.type);
        // The bytes must match exactly, including a terminating zero or its absence.
        EXPECT_EQ(value->m_data, c.data);
    }
}

TEST(RegistryFile, ComparesWithoutCaseAndKeepsTheFirstCapitals)
{
    RegistryFile file;
    // The key is created in capitals first; every later spelling below differs only in case.
    ASSERT_TRUE(file.CreateKey("HKEY_CURRENT_USER\\SOFTWARE\\Orlentek\\Tersiva"));
    ASSERT_TRUE(file.SetValue("hkey_current_user\\Software\\Orlentek\\Toolvane", "Path", kRegSz, Sz("/a")));
    ASSERT_TRUE(file.SetValue("HKEY_CURRENT_USER\\software\\orlentek\\tersiva", "FilterCount", kRegDword, Dword(1)));
    // The same value name in other capitals replaces the data but keeps the name as first written,
    // as the checks below show.
    ASSERT_TRUE(file.SetValue("HKEY_CURRENT_USER\\SOFTWARE\\ORLENTEK\\TERSIVA", "FILTERCOUNT", kRegDword, Dword(2)));

    // Each path part keeps its first-seen spelling: the upper-case parts come from the CreateKey
    // above, the last part from the SetValue.
    EXPECT_EQ(file.DisplayPath("hkey_current_user\\software\\orlentek\\toolvane"),
              "HKEY_CURRENT_USER\\SOFTWARE\\Orlentek\\Toolvane");
    const RegistryFile::Value* value = file.FindValue("HKEY_CURRENT_USER\\SOFTWARE\\Orlentek\\Tersiva", "filtercount");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->m_strName, "FilterCount");
    EXPECT_EQ(value->m_data, Dword(2));

    const std::string text = file.Serialize();
    // Neither the later lower-case key part nor the upper-case value name ever reaches the text.
    EXPECT_EQ(text.find("Software"), std::string::npos) << text;
    EXPECT_EQ(text.find("FILTERCOUNT"), std::string::npos) << text;
    // One section per key, parents first, each key's own keys directly below it.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\SOFTWARE]\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Orlentek]\n\n"
                        "[HKEY_CURRENT_USER\\SOFTWARE\\Orlentek\\Tersiva]\n\"FilterCount\"=dword:00000002\n\n"
                        "[HKEY_CURRENT_USER\\SOFTWARE\\Orlentek\\Toolvane]\n"),
              std::string::npos)
        << text;
}

TEST(RegistryFile, ReadsAHandEditedFile)
{
    // The text has what a hand edit may bring: a byte-order mark, CR LF line ends, a comment line,
    // blanks after a section and around "=", upper-case hex digits, a continued hex list with
    // blanks around a comma, a value deleted with "=-", the same key named again in other
    // capitals, and a "[-key]" line.
    const std::string text =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; edited by hand\r\n"
        "[HKEY_CURRENT_USER\\Software\\Orlentek\\Tersiva\\Filter]   \r\n"
        "\"FilterCount\" = dword:0000000A\r\n"
        "\"Filter0\"=\"*.htm\"\r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "    03 , 04\r\n"
        "\"Gone\"=\"x\"\r\n"
        "\"Gone\"=-\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\ORLENTEK\\TERSIVA\\filter]\r\n"
        "\"filter1\"=\"*.shtml\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\Old]\r\n"
        "\"Kept\"=\"no\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\Old\\Below]\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Old]\r\n";
    RegistryFile file;
    std::string error;
    ASSERT_TRUE(file.Parse(text, &error)) << error;
    const std::string key = "HKEY_CURRENT_USER\\Software\\Orlentek\\Tersiva\\Filter";
    ASSERT_NE(file.FindValue(key, "FilterCount"), nullptr);
    // The hex digits 0000000A are read without case as 10.
    EXPECT_EQ(file.FindValue(key, "FilterCount")->m_data, Dword(10));
    EXPECT_EQ(file.FindValue(key, "Filter0")->m_data, Sz("*.htm"));
    // filter1 from the second section lands in the same key and is found as Filter1.
    EXPECT_EQ(file.FindValue(key, "Filter1")->m_data, Sz("*.shtml"));
    EXPECT_EQ(file.FindValue(key, "Blob")->m_data, "\x01\x02\x03\x04");
    EXPECT_EQ(file.FindValue(key, "Gone"), nullptr);
    // Removing a key with "[-...]" also removes every key below it.
    EXPECT_FALSE(file.HasKey("HKEY_CURRENT_USER\\Software\\Old"));
    EXPECT_FALSE(file.HasKey("HKEY_CURRENT_USER\\Software\\Old\\Below"));
    // The removed key's parent stays.
    EXPECT_TRUE(file.HasKey("HKEY_CURRENT_USER\\Software"));
}

TEST(RegistryFile, ReadsAUtf16ExportAsUtf8)
{
    // The value holds two characters, two and four bytes long in UTF-8.
    const std::string utf8 = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"N\"=\"\xC3\xA4\xF0\x9F\x98\x80\"\r\n";
    // The same text as UTF-16LE with its byte-order mark: ä is U+00E4, the emoji a surrogate pair.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"N\"=\"")) {
        utf16 += c;
        utf16 += '\0';
    }
    // These 12 bytes are the two characters, the closing quote and CR LF, each code unit written
    // low byte first.
    utf16 += std::string("\xE4\x00\x3D\xD8\x00\xDE\"\x00\r\x00\n\x00", 12);

    RegistryFile fromUtf16, fromUtf8;
    std::string error;
    ASSERT_TRUE(fromUtf16.Parse(utf16, &error)) << error;
    ASSERT_TRUE(fromUtf8.Parse(utf8, &error)) << error;
    ASSERT_NE(fromUtf16.FindValue("HKEY_CURRENT_USER\\A", "N"), nullptr);
    EXPECT_EQ(fromUtf16.FindValue("HKEY_CURRENT_USER\\A", "N")->m_data, Sz("\xC3\xA4\xF0\x9F\x98\x80"));
    // Both inputs give the same tree, so their serialized texts are equal.
    EXPECT_EQ(fromUtf16.Serialize(), fromUtf8.Serialize());
}

// Each case starts from a tree with one value; a failed Parse must name the line that broke it and
// leave the tree, and so its serialized text, unchanged.
TEST(RegistryFile, RejectsMalformedTextAndKeepsTheTree)
{
    const std::string header = "Windows Registry Editor Version 5.00\n";
    const struct {
        const char* name;
        std::string text;
        const char* line;
    } cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\A]\n", "line 1:"},
        {"other header", "Some other file\n", "line 1:"},
        {"value before any key", header + "\"A\"=\"x\"\n", "line 2:"},
        {"unclosed key", header + "[HKEY_CURRENT_USER\\A\n", "line 2:"},
        {"empty key part", header + "[HKEY_CURRENT_USER\\\\A]\n", "line 2:"},
        {"unterminated string", header + "[A]\n\"N\"=\"abc\n", "line 3:"},
        {"text after string", header + "[A]\n\"N\"=\"abc\" x\n", "line 3:"},
        {"bad dword", header + "[A]\n\"N\"=dword:123456789\n", "line 3:"},
        {"dword not hex", header + "[A]\n\"N\"=dword:xyz\n", "line 3:"},
        {"bad hex byte", header + "[A]\n\"N\"=hex:01,0g\n", "line 3:"},
        {"hex without comma", header + "[A]\n\"N\"=hex:01 02\n", "line 3:"},
        {"continuation at the end", header + "[A]\n\"N\"=hex:01,\\\n", "line 3:"},
        {"unknown form", header + "[A]\n\"N\"=str:abc\n", "line 3:"},
        {"missing equals", header + "[A]\n\"N\" \"x\"\n", "line 3:"},
        {"stray text", header + "[A]\nrandom words\n", "line 3:"},
        {"broken utf-16", std::string("\xFF\xFE\x00\xD8", 4), "broken"},
        {"binary garbage", std::string("\x00\x01\x02\x03", 4), "line 1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryFile file;
        ASSERT_TRUE(file.SetValue("HKEY_CURRENT_USER\\Kept", "Value", kRegSz, Sz("yes")));
        const std::string before = file.Serialize();
        std::string error;
        EXPECT_FALSE(file.Parse(c.text, &error));
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        EXPECT_EQ(file.Serialize(), before);
    }
}

TEST(RegistryFile, AcceptsEmptyTextAndRefusesNamesTheFormatCannotHold)
{
    RegistryFile file;
    std::string error;
    // Empty text and text holding only blank and comment lines are accepted and add nothing.
    EXPECT_TRUE(file.Parse("", &error));
    EXPECT_TRUE(file.Parse("\n\n; only a comment\n", &error));
    EXPECT_TRUE(file.IsEmpty());
    // An empty key, an empty part between two backslashes, a trailing backslash and a newline in a
    // key or value name are all refused, and nothing is added.
    EXPECT_FALSE(file.CreateKey(""));
    EXPECT_FALSE(file.CreateKey("A\\\\B"));
    EXPECT_FALSE(file.CreateKey("A\\"));
    EXPECT_FALSE(file.CreateKey("A\nB"));
    EXPECT_FALSE(file.SetValue("A", "Two\nLines", kRegSz, Sz("x")));
    EXPECT_TRUE(file.IsEmpty());
}
