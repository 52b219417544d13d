/*
 * Tests the version-resource reader against the running test program and against altered copies of
 * its file. A fixture reads the executable's bytes for each test and writes same-length patched
 * copies into a per-process temporary folder, so the file layout stays intact while one value or
 * marker changes. The tests check key lookup, the language and code-page prefix and the fixed
 * numbers. They then check that a reopened reader drops earlier data, and that broken or foreign
 * files give no value, also through the update agent that takes its current version from the same
 * file.
 */
#include "update/CVersionResource.h"

#include "update/CUpdateAgent.h"

#include <TersivaVersion.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, since the
// stream then yields nothing.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Copies of this test program, changed in a few bytes, in a folder of their own.
class CVersionResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test runs in parallel processes from sharing or
        // deleting each other's copies.
        m_folder = fs::temp_directory_path() / ("tersiva-version-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        // /proc/self/exe is the running test binary on Linux, so the copies carry the version data
        // the build put into it; the size check catches an unreadable link before any patching
        // starts.
        m_program = ReadBytes("/proc/self/exe");
        ASSERT_GT(m_program.size(), 1000u);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    /// This program with every occurrence of `from` replaced by `to` (same length).
    fs::path PatchedCopy(const std::string& name, const std::string& from, const std::string& to)
    {
        EXPECT_EQ(from.size(), to.size());
        std::string bytes = m_program;
        std::size_t count = 0;
        // Searching again from pos + 1 after an equal-length replacement finds every later
        // occurrence, and keeping the length keeps all offsets in the file valid.
        for (std::size_t pos = bytes.find(from); pos != std::string::npos; pos = bytes.find(from, pos + 1)) {
            bytes.replace(pos, to.size(), to);
            ++count;
        }
        // A pattern that never occurs would leave an unchanged copy and let the test pass for the
        // wrong reason.
        EXPECT_GT(count, 0u) << from;
        const fs::path path = m_folder / name;
        WriteBytes(path, bytes);
        return path;
    }

    fs::path m_folder;
    std::string m_program;
};

TEST_F(CVersionResourceTest, ReadsTheOwnProductVersion)
{
    CVersionResource resource;
    // A null module opens the running program itself.
    ASSERT_TRUE(resource.OpenModule(nullptr));
    ASSERT_NE(resource.GetValue("ProductVersion"), nullptr);
    EXPECT_STREQ(resource.GetValue("ProductVersion"), TERSIVA_VERSION_STRING);
    // Key names match without regard to case, and the prefix survives each query.
    EXPECT_STREQ(resource.GetValue("productversion"), TERSIVA_VERSION_STRING);
    EXPECT_STREQ(resource.GetValue("CompanyName"), TERSIVA_MAKER);
    EXPECT_EQ(resource.GetValue("NoSuchKey"), nullptr);
    EXPECT_STREQ(resource.GetValue("FileVersion"), TERSIVA_VERSION_STRING);

    // The prefix holds the language and the code page as four lower-case hex digits each: 0x0407
    // and 0x04B0 give 040704b0.
    EXPECT_EQ(resource.GetLanguage(), 0x0407);
    EXPECT_EQ(resource.GetCodePage(), 0x04B0);
    EXPECT_EQ(resource.GetQueryPrefix(), "\\StringFileInfo\\040704b0\\");
    const CVersionResource::FixedInfo& fixed = resource.GetFixedInfo();
    EXPECT_EQ(fixed.m_nSignature, CVersionResource::kSignature);
    // Major goes into the high word and minor into the low word, and patch into the high word of
    // the second number: version 3.1.4 would give 0x00030001 and 0x00040000.
    EXPECT_EQ(fixed.m_nProductVersionMS, (TERSIVA_VERSION_MAJOR << 16u) | TERSIVA_VERSION_MINOR);
    EXPECT_EQ(fixed.m_nProductVersionLS, static_cast<std::uint32_t>(TERSIVA_VERSION_PATCH) << 16u);
}

TEST_F(CVersionResourceTest, ReadsTheVersionFromTheProgramFile)
{
    // The same program with another version in its file: what the reader
    // returns must come from the file, not from the running code.
    const std::string version = TERSIVA_VERSION_STRING;
    // Filling with '9' keeps the length: a five-character version such as 3.1.4 becomes 99999.
    const std::string other(version.size(), '9');
    // Putting the key name and its terminating zero in front of the value limits the change to the
    // ProductVersion value; copies of the version text not directly after that key, such as the
    // FileVersion value, stay as they are.
    const fs::path patched = PatchedCopy("patched", std::string("ProductVersion\0", 15) + version,
                                         std::string("ProductVersion\0", 15) + other);
    CVersionResource resource;
    ASSERT_TRUE(resource.OpenFile(patched.string()));
    EXPECT_STREQ(resource.GetValue("ProductVersion"), other.c_str());

    // Reopening releases the earlier data and reads the new file.
    ASSERT_TRUE(resource.OpenModule(nullptr));
    EXPECT_STREQ(resource.GetValue("ProductVersion"), TERSIVA_VERSION_STRING);

    CUpdateAgent agent("http://127.0.0.1:1/", patched.c_str());
    // The agent reads its current version from the file path it is given, so it sees the patched
    // value.
    EXPECT_STREQ(agent.GetCurrentVersion(), other.c_str());
}

TEST_F(CVersionResourceTest, FilesWithoutVersionDataGiveNoValue)
{
    const std::string sectionName = CVersionResource::kSectionName;
    const fs::path withoutSection
        = PatchedCopy("nosection", sectionName + '\0', sectionName.substr(0, sectionName.size() - 1) + "X" + '\0');
    // The two patterns differ only in their fourth byte.
    const fs::path badSignature = PatchedCopy("badsignature", std::string("\xBD\x04\xEF\xFE\x00\x00\x01\x00", 8),
                                              std::string("\xBD\x04\xEF\xFF\x00\x00\x01\x00", 8));
    WriteBytes(m_folder / "empty", "");
    WriteBytes(m_folder / "text", "[VERSIONINFO]\nVERSION=1.0\n");
    // The first 64 bytes are just the ELF file header, without anything it points to.
    WriteBytes(m_folder / "header-only", m_program.substr(0, 64));
    WriteBytes(m_folder / "first-half", m_program.substr(0, m_program.size() / 2));

    const struct {
        const char* name;
        fs::path path;
    } cases[] = {
        {"no such file", m_folder / "missing"},
        {"folder", m_folder},
        {"empty file", m_folder / "empty"},
        {"text file", m_folder / "text"},
        {"ELF header only", m_folder / "header-only"},
        {"cut in half", m_folder / "first-half"},
        {"no version section", withoutSection},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVersionResource resource;
        // Opening the running program first shows that a failed OpenFile also clears what was read
        // before.
        ASSERT_TRUE(resource.OpenModule(nullptr));
        EXPECT_FALSE(resource.OpenFile(c.path.string()));
        EXPECT_EQ(resource.GetValue("ProductVersion"), nullptr);
        EXPECT_EQ(resource.GetQueryPrefix(), "");

        // The agent's own version then stays empty.
        CUpdateAgent agent("http://127.0.0.1:1/", c.path.c_str());
        EXPECT_STREQ(agent.GetCurrentVersion(), "");
    }

    // A damaged signature fails the opening; the strings are still there,
    // and only they matter to the agent.
    CVersionResource resource;
    // OpenFile reports failure here, yet the string values read from the file stay queryable.
    EXPECT_FALSE(resource.OpenFile(badSignature.string()));
    EXPECT_STREQ(resource.GetValue("ProductVersion"), TERSIVA_VERSION_STRING);
}

} // namespace
