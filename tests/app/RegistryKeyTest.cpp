/*
 * Tests RegistryKey against the file-backed RegistryStore, with each test under its own
 * ScopedConfigHome folder. Covered are path normalisation on open, opening relative to a held
 * handle, and calls on a closed key that fail without touching outputs. Reads return a value only
 * when its stored type matches, and long strings come back whole.
 */
#include "app/RegistryKey.h"

#include "platform/RegistryStore.h"

#include "ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

/// Points the settings store at a fresh folder for each test.
class RegistryKeyTest : public ::testing::Test {
protected:
    // Stops the test early if no temporary config folder was made, since every test writes the
    // settings file there.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
    }

    /// Writes a settings file as a person would, below the export header.
    void WriteFile(const std::string& body)
    {
        // Writes the raw file, so values of any stored type, including malformed ones, can be set
        // up without RegistryKey's writers.
        const fs::path file = RegistryStore::CurrentUserFilePath();
        fs::create_directories(file.parent_path());
        // Binary mode keeps the \r\n line ends exactly as written.
        std::ofstream(file, std::ios::binary) << "Windows Registry Editor Version 5.00\r\n\r\n" << body;
    }

    ScopedConfigHome m_home;
};

} // namespace

// All leading backslashes go and one trailing backslash goes. Name case is ignored, yet GetPath
// keeps the case given. Value names also match in another case, so "marker" finds "Marker".
TEST_F(RegistryKeyTest, OpenIgnoresSurroundingBackslashesAndLetterCase)
{
    {
        // Scoped so the writing key closes before the reads below.
        RegistryKey key(kHkeyCurrentUser, "SOFTWARE\\Orlentek\\Tersiva", true);
        ASSERT_TRUE(key.IsOpen());
        ASSERT_TRUE(key.WriteString("Marker", "found"));
    }
    const struct {
        const char* path;
        const char* normalised;  // null: the open fails
    } cases[] = {
        {"SOFTWARE\\Orlentek\\Tersiva", "SOFTWARE\\Orlentek\\Tersiva"},
        {"\\\\\\SOFTWARE\\Orlentek\\Tersiva\\", "SOFTWARE\\Orlentek\\Tersiva"},
        {"\\SOFTWARE\\Orlentek\\Tersiva", "SOFTWARE\\Orlentek\\Tersiva"},
        {"software\\ORLENTEK\\tersiva\\", "software\\ORLENTEK\\tersiva"},
        // Only one trailing backslash goes; the rest is an empty key name.
        {"SOFTWARE\\Orlentek\\Tersiva\\\\", nullptr},
        {"SOFTWARE\\Orlentek\\Missing", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        RegistryKey key;
        EXPECT_EQ(key.Open(kHkeyCurrentUser, c.path, false), c.normalised != nullptr);
        if (!c.normalised) {
            EXPECT_FALSE(key.IsOpen());
            continue;
        }
        EXPECT_EQ(key.GetPath(), c.normalised);
        const char* text = key.ReadString("marker");
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "found");
    }
}

// On a closed key every call returns false or null and leaves its output untouched, so 7 and
// "unchanged" survive.
TEST_F(RegistryKeyTest, HoldsOneKeyAndOpensRelativeToIt)
{
    RegistryKey key;
    std::uint32_t number = 7;
    std::string text = "unchanged";
    EXPECT_FALSE(key.Close());
    EXPECT_FALSE(key.ReadDword("A", number));
    EXPECT_FALSE(key.WriteDword("A", 1u));
    EXPECT_EQ(key.ReadString("A"), nullptr);
    EXPECT_FALSE(key.ReadString("A", text));
    EXPECT_FALSE(key.WriteString("A", "x"));
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(text, "unchanged");

    ASSERT_TRUE(key.Open(kHkeyCurrentUser, "SOFTWARE\\Orlentek", true));
    // A null path fails but keeps the held key open.
    EXPECT_FALSE(key.Open(kHkeyCurrentUser, nullptr, true));
    EXPECT_TRUE(key.IsOpen()) << "a null path changes nothing";
    EXPECT_FALSE(key.WriteString("A", nullptr));

    const RegistryHandle parent = key.GetHandle();
    // Opening relative to the held handle replaces the held key. The handle is new, and GetPath
    // gives only the relative part.
    ASSERT_TRUE(key.Open(parent, "Tersiva\\Filter", true));
    EXPECT_NE(key.GetHandle(), parent);
    EXPECT_EQ(key.GetPath(), "Tersiva\\Filter");
    EXPECT_TRUE(key.WriteDword("FilterCount", 3u));
    EXPECT_TRUE(key.Close());
    // The second close fails because nothing is held.
    EXPECT_FALSE(key.Close());

    RegistryKey check(kHkeyCurrentUser, "SOFTWARE\\Orlentek\\Tersiva\\Filter", false);
    ASSERT_TRUE(check.IsOpen());
    EXPECT_TRUE(check.ReadDword("FilterCount", number));
    EXPECT_EQ(number, 3u);
    // Another root closes the held key first, even when the new open fails.
    EXPECT_FALSE(check.Open(kHkeyCurrentUser, "SOFTWARE\\Nowhere", false));
    EXPECT_FALSE(check.IsOpen());
}

// Quoted text and hex(1) bytes without an ending zero read as strings, so "Unended" gives "a",
// while hex(2), hex: and dword entries do not. Only dword: entries read as numbers; sizes of two
// or eight bytes, hex(5) and four-byte hex: all fail.
TEST_F(RegistryKeyTest, ReadsOnlyValuesOfTheAskedType)
{
    WriteFile("[HKEY_CURRENT_USER\\SOFTWARE\\Orlentek\\Tersiva]\r\n"
              "\"Empty\"=\"\"\r\n"
              "\"One\"=\"a\"\r\n"
              "\"Path\"=\"C:\\\\Web\\\\\"\r\n"
              "\"Unended\"=hex(1):61\r\n"
              "\"Expand\"=hex(2):61,00\r\n"
              "\"Binary\"=hex:61,00\r\n"
              "\"Minus\"=dword:ffffffff\r\n"
              "\"Text\"=\"1\"\r\n"
              "\"Short\"=hex(4):01,02\r\n"
              "\"Wide\"=hex(4):01,00,00,00,00,00,00,00\r\n"
              "\"BigEndian\"=hex(5):00,00,00,01\r\n"
              "\"BinaryFour\"=hex:01,00,00,00\r\n");
    RegistryKey key(kHkeyCurrentUser, "SOFTWARE\\Orlentek\\Tersiva", false);
    ASSERT_TRUE(key.IsOpen());

    const struct {
        const char* name;
        const char* text;  // null: not a string
    } strings[] = {
        {"Empty", ""},     {"One", "a"},         {"Path", "C:\\Web\\"}, {"Unended", "a"},
        {"Expand", nullptr}, {"Binary", nullptr}, {"Minus", nullptr},   {"Missing", nullptr},
    };
    for (const auto& c : strings) {
        SCOPED_TRACE(c.name);
        std::string text = "before";
        EXPECT_EQ(key.ReadString(c.name, text), c.text != nullptr);
        // The output changes only when the read succeeds.
        EXPECT_EQ(text, c.text ? c.text : "before");
    }

    const struct {
        const char* name;
        bool bStored;
        std::int32_t value;
    } dwords[] = {
        {"Minus", true, -1},       {"Text", false, 0},      {"Short", false, 0},      {"Wide", false, 0},
        {"BigEndian", false, 0},   {"BinaryFour", false, 0}, {"Missing", false, 0},
    };
    for (const auto& c : dwords) {
        SCOPED_TRACE(c.name);
        std::int32_t value = 55;
        EXPECT_EQ(key.ReadDword(c.name, value), c.bStored);
        // ffffffff comes back as -1 through the signed overload.
        EXPECT_EQ(value, c.bStored ? c.value : 55);
    }
}

// 100000 characters plus a backslash must survive a write and a read through the pointer overload
// unchanged.
TEST_F(RegistryKeyTest, ReadsALongStringWhole)
{
    const std::string longText(100000, 'x');
    {
        RegistryKey key(kHkeyCurrentUser, "SOFTWARE\\Orlentek\\Tersiva", true);
        ASSERT_TRUE(key.WriteString("Long", (longText + "\\end").c_str()));
        ASSERT_TRUE(key.WriteString("Two", "ab"));
    }
    RegistryKey key(kHkeyCurrentUser, "SOFTWARE\\Orlentek\\Tersiva", false);
    const char* text = key.ReadString("Long");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), longText + "\\end");
    // A two-byte text is just past the one-byte probe.
    text = key.ReadString("Two");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "ab");
}
