/*
 * Checks how settings are loaded from, and saved to, a registry-export text file in a fresh config
 * folder for each test. Each test either writes that file by hand or fills a StoredSettings. It
 * then calls LoadSettings, SaveSettings or RegisterComponent, and checks the returned values, the
 * raw saved text, or the tree that RegistryFile parses from it. The cases cover defaults on first
 * start, fallbacks for missing or mistyped values, round trips with awkward strings, keys in other
 * capitals, and files that cannot be parsed or written.
 */
#include "app/StoredSettings.h"

#include "platform/RegistryFile.h"
#include "platform/RegistryStore.h"

#include "ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Root key for the option values; the tests add the Filter, Path and ExtraFolder history subkeys
// by appending to it.
const std::string kMain = "HKEY_CURRENT_USER\\SOFTWARE\\Orlentek\\Tersiva";

/// Points the settings store at a fresh folder for each test.
class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        // The path is read after m_home has been built, so it lies inside this test's own folder
        // and no test sees another's file.
        m_file = RegistryStore::CurrentUserFilePath();
    }

    /// Writes a settings file as a person would, below the export header.
    void WriteFile(const std::string& body)
    {
        fs::create_directories(m_file.parent_path());
        // Only the header gets CRLF line ends here; the body is appended as given, so callers put
        // \r\n in their bodies as a hand-edited export would have.
        std::ofstream(m_file, std::ios::binary) << "Windows Registry Editor Version 5.00\r\n\r\n" << body;
    }

    std::string ReadText() const
    {
        std::ifstream in(m_file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    RegistryFile ReadTree() const
    {
        RegistryFile tree;
        std::string error;
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value; on a parse failure the test goes on with whatever tree Parse left.
        EXPECT_TRUE(tree.Parse(ReadText(), &error)) << error;
        return tree;
    }

    ScopedConfigHome m_home;
    fs::path m_file;
};

// The values stress the round trip: backslashes, embedded quotes, UTF-8 bytes, an empty entry, a
// 5000-character entry, a flag of 2 and a skip count of -1, which the saved text must show as
// dword:ffffffff.
StoredSettings SampleSettings()
{
    StoredSettings settings;
    settings.m_options.m_strSourceFolder = "\\\\server\\share\\site\\";
    settings.m_options.m_strExtensionFilter = "*.htm;*.php";
    settings.m_options.m_bUseExtraFolder = 1;
    settings.m_options.m_strExtraFolder = "C:\\Out\\";
    settings.m_options.m_bCopyFolderStructure = 2;  // not 0 or 1: must survive as stored
    settings.m_options.m_bCopyAllFiles = 1;
    settings.m_options.m_nSkipLines = -1;
    settings.m_filterHistory = {"*.htm;*.php", "*.html", ""};
    settings.m_sourceFolderHistory = {"\\\\server\\share\\site\\", "/home/ann/\"quoted\" site", "C:\\Web",
                                      "gr\xC3\xBC\xDF", std::string(5000, 'w')};
    settings.m_extraFolderHistory = {"C:\\Out\\"};
    return settings;
}

} // namespace

TEST_F(StoredSettingsTest, FirstStartGivesTheDefaultsAndWritesNothing)
{
    const StoredSettings settings = LoadSettings();
    CompressionOptions expected;
    expected.m_strExtensionFilter = "*.html;*.htm;*.shtml;*.shtm";
    EXPECT_EQ(settings.m_options, expected);
    EXPECT_TRUE(settings.m_filterHistory.empty());
    EXPECT_TRUE(settings.m_sourceFolderHistory.empty());
    EXPECT_TRUE(settings.m_extraFolderHistory.empty());
    // Loading alone must not create even the settings folder.
    EXPECT_FALSE(fs::exists(m_file.parent_path()));
}

TEST_F(StoredSettingsTest, FilterFallsBackToTheDefaultWhenNoFilterCountIsStored)
{
    const std::string filterKey = "[" + kMain + "\\Filter]\r\n";
    const std::string main = "[" + kMain + "]\r\n";
    // Each case replaces the whole file. The expected results show that the stored
    // LastSelectedFilter is used only when the Filter key holds a dword FilterCount above zero; if
    // it is used but has another type, the filter becomes empty, not the default.
    const struct {
        const char* name;
        std::string body;
        std::string filter;
    } cases[] = {
        {"count 0 with another last filter",
         filterKey + "\"FilterCount\"=dword:00000000\r\n\"LastSelectedFilter\"=\"*.txt\"\r\n", kDefaultExtensionFilter},
        {"count 2", filterKey + "\"FilterCount\"=dword:00000002\r\n\"LastSelectedFilter\"=\"*.txt\"\r\n", "*.txt"},
        {"count missing", filterKey + "\"LastSelectedFilter\"=\"*.txt\"\r\n", kDefaultExtensionFilter},
        {"count of another type", filterKey + "\"FilterCount\"=\"2\"\r\n\"LastSelectedFilter\"=\"*.txt\"\r\n",
         kDefaultExtensionFilter},
        {"no filter key", main + "\"CopyAll\"=dword:00000001\r\n", kDefaultExtensionFilter},
        {"empty stored filter", filterKey + "\"FilterCount\"=dword:00000001\r\n\"LastSelectedFilter\"=\"\"\r\n", ""},
        {"an empty extra folder list changes nothing",
         filterKey + "\"FilterCount\"=dword:00000001\r\n\"LastSelectedFilter\"=\"*.txt\"\r\n[" + kMain
             + "\\ExtraFolder]\r\n\"FilterCount\"=dword:00000000\r\n",
         "*.txt"},
        {"last filter of another type", filterKey + "\"FilterCount\"=dword:00000001\r\n\"LastSelectedFilter\"=hex(2):61,00\r\n",
         ""},
    };
    // WriteFile overwrites the file each time, so no case sees values from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.body);
        EXPECT_EQ(LoadSettings().m_options.m_strExtensionFilter, c.filter);
    }
}

TEST_F(StoredSettingsTest, MissingEntriesRepeatTheOneBefore)
{
    // Filter lacks Filter1; Path lacks Filter0 and holds Filter2 as a dword; ExtraFolder claims
    // 0xffffffff entries but holds only Filter0.
    WriteFile("[" + kMain + "\\Filter]\r\n\"FilterCount\"=dword:00000003\r\n"
              "\"Filter0\"=\"first\"\r\n\"Filter2\"=\"third\"\r\n"
              "[" + kMain + "\\Path]\r\n\"FilterCount\"=dword:00000003\r\n"
              "\"Filter1\"=\"second\"\r\n\"Filter2\"=dword:00000001\r\n\"LastSelectedFilter\"=\"\"\r\n"
              "[" + kMain + "\\ExtraFolder]\r\n\"FilterCount\"=dword:ffffffff\r\n\"Filter0\"=\"x\"\r\n");
    const StoredSettings settings = LoadSettings();
    // The missing Filter1 takes the value of Filter0 before it.
    EXPECT_EQ(settings.m_filterHistory, (std::vector<std::string>{"first", "first", "third"}));
    // A missing first entry has nothing to repeat and becomes empty, and the mistyped dword
    // Filter2 counts as missing, so it repeats "second".
    EXPECT_EQ(settings.m_sourceFolderHistory, (std::vector<std::string>{"", "second", "second"}));
    EXPECT_EQ(settings.m_options.m_strSourceFolder, "");
    // A damaged count must not make the program read entries until memory runs out.
    EXPECT_EQ(settings.m_extraFolderHistory.size(), 1000u);
    // The one stored entry is carried forward through all 1000 slots, which shows that the cap
    // cuts the list off rather than refusing it.
    EXPECT_EQ(settings.m_extraFolderHistory.back(), "x");
}

TEST_F(StoredSettingsTest, OptionsOfAnotherTypeKeepTheirDefaults)
{
    // IsExtraFolder as a string and Reproduce as hex(4) are not dwords and are ignored; CopyAll 2
    // and DontCompressedLines ffffffff are dwords and are kept as stored, the last one read back
    // as -1.
    WriteFile("[" + kMain + "]\r\n"
              "\"IsExtraFolder\"=\"1\"\r\n"
              "\"Reproduce\"=hex(4):01,00\r\n"
              "\"CopyAll\"=dword:00000002\r\n"
              "\"DontCompressedLines\"=dword:ffffffff\r\n");
    const CompressionOptions options = LoadSettings().m_options;
    EXPECT_EQ(options.m_bUseExtraFolder, 0);
    EXPECT_EQ(options.m_bCopyFolderStructure, 0);
    EXPECT_EQ(options.m_bCopyAllFiles, 2);
    EXPECT_EQ(options.m_nSkipLines, -1);
}

TEST_F(StoredSettingsTest, SavedSettingsLoadBackUnchangedFromAReadableFile)
{
    const StoredSettings saved = SampleSettings();
    SaveSettings(saved);
    const StoredSettings loaded = LoadSettings();
    EXPECT_EQ(loaded.m_options, saved.m_options);
    EXPECT_EQ(loaded.m_filterHistory, saved.m_filterHistory);
    EXPECT_EQ(loaded.m_sourceFolderHistory, saved.m_sourceFolderHistory);
    EXPECT_EQ(loaded.m_extraFolderHistory, saved.m_extraFolderHistory);

    const std::string text = ReadText();
    // SaveSettings writes LF line ends, doubles every backslash and escapes quotes, and within
    // ExtraFolder it writes Filter0, then FilterCount, then LastSelectedFilter.
    for (const std::string& line : {
             "[" + kMain + "]\n\"IsExtraFolder\"=dword:00000001\n\"Reproduce\"=dword:00000002\n"
                 "\"CopyAll\"=dword:00000001\n\"DontCompressedLines\"=dword:ffffffff\n",
             "[" + kMain + "\\ExtraFolder]\n\"Filter0\"=\"C:\\\\Out\\\\\"\n\"FilterCount\"=dword:00000001\n"
                 "\"LastSelectedFilter\"=\"C:\\\\Out\\\\\"\n",
             std::string("\"Filter0\"=\"\\\\\\\\server\\\\share\\\\site\\\\\"\n"),
             std::string("\"Filter1\"=\"/home/ann/\\\"quoted\\\" site\"\n"),
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nnot in\n" << text;
    }
}

TEST_F(StoredSettingsTest, AShorterListLeavesTheOldEntriesBehind)
{
    StoredSettings settings;
    settings.m_filterHistory = {"a", "b", "c", "d", "e"};
    SaveSettings(settings);
    settings.m_filterHistory = {"x", "y", "z"};
    SaveSettings(settings);

    const RegistryFile tree = ReadTree();
    const std::string key = kMain + "\\Filter";
    // The second save rewrites Filter0 to Filter2 and FilterCount but leaves Filter3 and Filter4
    // in place; string data keeps its terminating NUL.
    ASSERT_NE(tree.FindValue(key, "Filter3"), nullptr);
    EXPECT_EQ(tree.FindValue(key, "Filter3")->m_data, std::string("d\0", 2));
    EXPECT_EQ(tree.FindValue(key, "Filter4")->m_data, std::string("e\0", 2));
    // FilterCount is stored as four little-endian bytes, so 3 is 03 00 00 00.
    EXPECT_EQ(tree.FindValue(key, "FilterCount")->m_data, std::string("\x03\0\0\0", 4));
    // Loading reads only FilterCount entries, so the leftovers never reappear.
    EXPECT_EQ(LoadSettings().m_filterHistory, (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(StoredSettingsTest, AHandEditedFileInOtherCapitalsIsReadAndKeptInOneSpelling)
{
    WriteFile("; settings copied from another machine\r\n"
              "[hkey_current_user\\software\\orlentek\\tersiva]\r\n"
              "\"isextrafolder\"=dword:00000001\r\n"
              "[hkey_current_user\\software\\orlentek\\tersiva\\FILTER]\r\n"
              "\"FILTERCOUNT\"=dword:00000001\r\n"
              "\"filter0\"=\"*.htm\"\r\n"
              "\"lastselectedfilter\"=\"*.htm\"\r\n");
    // Key and value names are matched without regard to case, and the leading comment line is
    // skipped.
    StoredSettings settings = LoadSettings();
    EXPECT_EQ(settings.m_options.m_bUseExtraFolder, 1);
    EXPECT_EQ(settings.m_options.m_strExtensionFilter, "*.htm");
    EXPECT_EQ(settings.m_filterHistory, (std::vector<std::string>{"*.htm"}));

    settings.m_filterHistory.push_back("*.php");
    // Saving reuses the stored spelling of existing keys and values, and appends the new Filter1
    // after the existing values of that key.
    SaveSettings(settings);
    // RegisterComponent also takes the spelling of the existing key path, as the lower-case
    // Toolvane key checked below shows.
    EXPECT_TRUE(RegisterComponent("Tersiva", "Komprimieren von HTML Dateien", "/opt/tersiva/bin/tersiva"));
    const std::string text = ReadText();
    EXPECT_EQ(text.find("SOFTWARE"), std::string::npos) << text;
    EXPECT_EQ(text.find("Software"), std::string::npos) << text;
    EXPECT_NE(text.find("[hkey_current_user\\software\\orlentek\\tersiva\\FILTER]\n\"FILTERCOUNT\"=dword:00000002\n"
                        "\"filter0\"=\"*.htm\"\n\"lastselectedfilter\"=\"*.htm\"\n\"Filter1\"=\"*.php\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[hkey_current_user\\software\\orlentek\\Toolvane\\Installed Components\\Tersiva]\n"),
              std::string::npos)
        << text;
}

TEST_F(StoredSettingsTest, AFileThatCannotBeReadNeverStopsTheProgram)
{
    // "dword:zz" is not hexadecimal, so the whole file fails to parse.
    const std::string garbage = "Windows Registry Editor Version 5.00\n[" + kMain + "]\n\"IsExtraFolder\"=dword:zz\n";
    fs::create_directories(m_file.parent_path());
    std::ofstream(m_file, std::ios::binary) << garbage;

    const StoredSettings defaults = LoadSettings();
    EXPECT_EQ(defaults.m_options.m_bUseExtraFolder, 0);
    EXPECT_EQ(defaults.m_options.m_strExtensionFilter, kDefaultExtensionFilter);
    bool bFound = false;
    // rfind with position 0 tests for a prefix: only files named registry.reg.bad-... count as the
    // kept copy.
    for (const auto& entry : fs::directory_iterator(m_file.parent_path())) {
        if (entry.path().filename().string().rfind("registry.reg.bad-", 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), garbage);
        bFound = true;
    }
    EXPECT_TRUE(bFound) << "the unreadable file is kept beside the new one";

    // After an unreadable file is moved aside, a new save produces a file that loads normally.
    SaveSettings(SampleSettings());
    EXPECT_EQ(LoadSettings().m_filterHistory, SampleSettings().m_filterHistory);

    // A settings folder that cannot exist: saving and registering fail silently.
    ::setenv("XDG_CONFIG_HOME", (m_file.string() + "/below-a-file").c_str(), 1);
    SaveSettings(SampleSettings());
    // Returns true even though nothing can be written there.
    EXPECT_TRUE(RegisterComponent("Tersiva", "Komprimieren von HTML Dateien", nullptr));
    // With no readable file at the new location, loading gives the defaults again.
    EXPECT_EQ(LoadSettings().m_options.m_strExtensionFilter, kDefaultExtensionFilter);
}

TEST_F(StoredSettingsTest, RegisterComponentWritesTheRunningExecutable)
{
    // A null path registers the running executable, which the test reads from /proc/self/exe on
    // Linux.
    EXPECT_TRUE(RegisterComponent("Tersiva", "Komprimieren von HTML Dateien", nullptr));
    EXPECT_TRUE(RegisterComponent("Other", nullptr, "/usr/bin/other"));

    const RegistryFile tree = ReadTree();
    // In a new file the key is written with "Software" spelled this way.
    const std::string list = "HKEY_CURRENT_USER\\Software\\Orlentek\\Toolvane\\Installed Components\\";
    const RegistryFile::Value* path = tree.FindValue(list + "Tersiva", "Path");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->m_nType, kRegSz);
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(path->m_data, exe + std::string(1, '\0'));
    ASSERT_NE(tree.FindValue(list + "Tersiva", "Info"), nullptr);
    EXPECT_EQ(tree.FindValue(list + "Tersiva", "Info")->m_data, std::string("Komprimieren von HTML Dateien\0", 30));
    ASSERT_NE(tree.FindValue(list + "Other", "Path"), nullptr);
    EXPECT_EQ(tree.FindValue(list + "Other", "Path")->m_data, std::string("/usr/bin/other\0", 15));
    // A null description writes no Info value at all.
    EXPECT_EQ(tree.FindValue(list + "Other", "Info"), nullptr);
    EXPECT_EQ(tree.DisplayPath(list + "Tersiva"), list + "Tersiva");
}
