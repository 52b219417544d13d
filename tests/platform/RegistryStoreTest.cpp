/*
 * Tests RegistryStore, which offers registry-style calls (CreateKey, OpenKey, SetValue,
 * QueryValue, CloseKey) over one export-format file. Changes stay in memory until a key is closed;
 * the write then merges them with whatever other writers saved meanwhile, and a registry.reg.lock
 * file is left beside the settings file. The tests cover the result codes, lookups without case,
 * moving an unparsable file aside, keeping and retrying changes after a failed write, writing
 * through a link, two processes saving at once, and where the per-user file is found. Each fixture
 * test works in its own temporary folder, removed at TearDown.
 */
#include "platform/RegistryStore.h"

#include "TersivaVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Names are sorted so the lists can be compared whatever order the folder yields them in.
std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, which is why the pattern is a writable string.
        std::string pattern = (fs::temp_directory_path() / "tersiva-registry-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // The file sits in a subfolder that does not exist yet, so the store has to create it when
        // writing.
        m_file = m_dir / "Orlentek" / "registry.reg";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    /// Sets one string value through a store of its own, written at the close.
    long SetString(const std::string& key, const std::string& name, const std::string& text)
    {
        RegistryStore store(m_file);
        RegistryHandle handle = 0;
        if (const long result = store.CreateKey(kHkeyCurrentUser, key, kKeyAllAccess, &handle))
            return result;
        store.SetValue(handle, name, kRegSz, reinterpret_cast<const unsigned char*>(text.c_str()),
                       static_cast<std::uint32_t>(text.size() + 1));
        return store.CloseKey(handle);
    }

    /// The string value as a fresh store reads it from the file; "<missing>" when absent.
    std::string GetString(const std::string& key, const std::string& name)
    {
        // A fresh store has nothing in memory, so what it returns comes from the file.
        RegistryStore store(m_file);
        RegistryHandle handle = 0;
        if (store.OpenKey(kHkeyCurrentUser, key, kKeyRead, &handle) != kErrorSuccess)
            return "<missing>";
        unsigned char buffer[256] = {};
        std::uint32_t type = 0, size = sizeof buffer;
        const long result = store.QueryValue(handle, name, &type, buffer, &size);
        store.CloseKey(handle);
        // The zero-filled buffer keeps the result terminated; any other type or failure counts as
        // missing.
        return result == kErrorSuccess && type == kRegSz ? std::string(reinterpret_cast<char*>(buffer)) : "<missing>";
    }

    fs::path m_dir;
    fs::path m_file;
};

} // namespace

TEST_F(RegistryStoreTest, QueryReportsTypeAndSizeAndAsksForMoreRoom)
{
    RegistryStore store(m_file);
    RegistryHandle key = 0;
    ASSERT_EQ(store.CreateKey(kHkeyCurrentUser, "SOFTWARE\\Orlentek\\Tersiva", kKeyAllAccess, &key), kErrorSuccess);
    const unsigned char text[] = "abc";
    ASSERT_EQ(store.SetValue(key, "Text", kRegSz, text, 4), kErrorSuccess);

    unsigned char buffer[8] = {};
    // A room of 1 byte is smaller than the 4 bytes of "abc" and its zero, so the call reports
    // kErrorMoreData together with the type and the size needed.
    std::uint32_t type = kRegNone, size = 1;
    EXPECT_EQ(store.QueryValue(key, "Text", &type, buffer, &size), kErrorMoreData);
    EXPECT_EQ(type, kRegSz);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buffer[0], 0) << "nothing is copied when the room is too small";

    size = sizeof buffer;
    // Value names are looked up without case.
    EXPECT_EQ(store.QueryValue(key, "TEXT", &type, buffer, &size), kErrorSuccess);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "abc");

    size = 0;
    // A null buffer asks only for the size, which is reported with success.
    EXPECT_EQ(store.QueryValue(key, "Text", &type, nullptr, &size), kErrorSuccess);
    EXPECT_EQ(size, 4u);

    type = 99;
    // For a missing value the type is left as it was.
    EXPECT_EQ(store.QueryValue(key, "Missing", &type, buffer, &size), kErrorFileNotFound);
    EXPECT_EQ(type, 99u);
    // 12345 was never handed out, so it is no handle.
    EXPECT_EQ(store.QueryValue(12345, "Text", &type, buffer, &size), kErrorInvalidHandle);

    RegistryHandle readOnly = 0;
    ASSERT_EQ(store.OpenKey(kHkeyCurrentUser, "software\\orlentek\\tersiva", kKeyRead, &readOnly), kErrorSuccess);
    // A key opened with kKeyRead refuses writes.
    EXPECT_EQ(store.SetValue(readOnly, "Text", kRegSz, text, 4), kErrorAccessDenied);
    EXPECT_EQ(store.CloseKey(readOnly), kErrorSuccess);
    // The first close ends the handle, so a second close of it fails.
    EXPECT_EQ(store.CloseKey(readOnly), kErrorInvalidHandle);
    EXPECT_EQ(store.CloseKey(key), kErrorSuccess);
}

TEST_F(RegistryStoreTest, OpensBelowRootsAndHandlesAndCreatesOnlyWhenAsked)
{
    RegistryStore store(m_file);
    RegistryHandle key = 0;
    // OpenKey never creates, so a key that does not exist yet is not found.
    EXPECT_EQ(store.OpenKey(kHkeyCurrentUser, "SOFTWARE\\Orlentek", kKeyAllAccess, &key), kErrorFileNotFound);
    // A path with an empty part, or one starting with a backslash, is refused.
    EXPECT_EQ(store.CreateKey(kHkeyCurrentUser, "A\\\\B", kKeyAllAccess, &key), kErrorInvalidParameter);
    EXPECT_EQ(store.CreateKey(kHkeyCurrentUser, "\\A", kKeyAllAccess, &key), kErrorInvalidParameter);
    // 777 is neither a root nor an open handle.
    EXPECT_EQ(store.CreateKey(777, "A", kKeyAllAccess, &key), kErrorInvalidHandle);

    RegistryHandle parent = 0, child = 0, again = 0;
    ASSERT_EQ(store.CreateKey(kHkeyCurrentUser, "SOFTWARE\\Orlentek", kKeyAllAccess, &parent), kErrorSuccess);
    // The path is taken relative to the parent handle, and both missing levels are created at
    // once.
    ASSERT_EQ(store.CreateKey(parent, "Tersiva\\Filter", kKeyAllAccess, &child), kErrorSuccess);
    // The same key opened in other capitals is found.
    ASSERT_EQ(store.OpenKey(kHkeyCurrentUser, "software\\ORLENTEK\\tersiva\\filter", kKeyAllAccess, &again),
              kErrorSuccess);
    const unsigned char one[4] = {1, 0, 0, 0};
    ASSERT_EQ(store.SetValue(again, "FilterCount", kRegDword, one, 4), kErrorSuccess);
    EXPECT_EQ(store.CloseKey(again), kErrorSuccess);
    EXPECT_EQ(store.CloseKey(child), kErrorSuccess);
    EXPECT_EQ(store.CloseKey(parent), kErrorSuccess);

    const std::string text = ReadText(m_file);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\SOFTWARE\\Orlentek\\Tersiva\\Filter]\n\"FilterCount\"=dword:00000001\n"),
              std::string::npos)
        << text;
    // The file keeps the first spelling of each part.
    EXPECT_EQ(text.find("ORLENTEK"), std::string::npos) << text;
}

TEST_F(RegistryStoreTest, WritesAtCloseAndSeesOtherWritersChanges)
{
    RegistryStore first(m_file);
    RegistryHandle key = 0;
    ASSERT_EQ(first.CreateKey(kHkeyCurrentUser, "Software\\Orlentek\\First", kKeyAllAccess, &key), kErrorSuccess);
    const unsigned char text[] = "one";
    ASSERT_EQ(first.SetValue(key, "Value", kRegSz, text, 4), kErrorSuccess);
    EXPECT_FALSE(fs::exists(m_file)) << "nothing is written before the key is closed";

    // Another writer saves in between; closing must merge, not overwrite.
    EXPECT_EQ(SetString("Software\\Orlentek\\Second", "Value", "two"), kErrorSuccess);
    EXPECT_EQ(first.CloseKey(key), kErrorSuccess);
    // Both values are in the file: the close merged its change with the other store's save.
    EXPECT_EQ(GetString("Software\\Orlentek\\First", "Value"), "one");
    EXPECT_EQ(GetString("Software\\Orlentek\\Second", "Value"), "two");

    // A store that stays alive sees a later change of the file at its next open.
    EXPECT_EQ(SetString("Software\\Orlentek\\Second", "Value", "changed"), kErrorSuccess);
    ASSERT_EQ(first.OpenKey(kHkeyCurrentUser, "Software\\Orlentek\\Second", kKeyRead, &key), kErrorSuccess);
    unsigned char buffer[16] = {};
    std::uint32_t type = 0, size = sizeof buffer;
    ASSERT_EQ(first.QueryValue(key, "Value", &type, buffer, &size), kErrorSuccess);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "changed");
    EXPECT_EQ(first.CloseKey(key), kErrorSuccess);
    // Only the settings file and the lock file remain, so no temporary file was left behind.
    EXPECT_EQ(FolderEntries(m_file.parent_path()), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryStoreTest, MovesAnUnparsableFileAsideAndStartsEmpty)
{
    const std::string garbage = "this is not\n[a registry file\n";
    WriteText(m_file, garbage);
    // Reading the bad file fails to parse; the read then goes on as if no file were there.
    EXPECT_EQ(GetString("Software\\Orlentek\\First", "Value"), "<missing>");
    // The bad file is moved, not deleted.
    EXPECT_FALSE(fs::exists(m_file));
    std::vector<std::string> names = FolderEntries(m_file.parent_path());
    ASSERT_EQ(names.size(), 2u);
    // Sorting puts the moved copy before the lock file; the first 17 characters are the prefix
    // "registry.reg.bad-".
    EXPECT_EQ(names[0], "registry.reg.bad-" + names[0].substr(17));
    // The suffix after the prefix has the fixed length of the date and time pattern.
    EXPECT_EQ(names[0].size(), std::string("registry.reg.bad-YYYYMMDD-HHMMSS").size());
    EXPECT_EQ(ReadText(m_file.parent_path() / names[0]), garbage);

    // The program goes on: saving works again on a fresh file.
    EXPECT_EQ(SetString("Software\\Orlentek\\First", "Value", "new"), kErrorSuccess);
    EXPECT_EQ(GetString("Software\\Orlentek\\First", "Value"), "new");

    // A second bad file within the same second never replaces the first one.
    WriteText(m_file, "second garbage");
    // A copy already holding the name with "-2" occupies the next name the store could choose.
    WriteText(m_file.parent_path() / (names[0] + "-2"), "a third copy");
    EXPECT_EQ(GetString("Software\\Orlentek\\First", "Value"), "<missing>");
    names = FolderEntries(m_file.parent_path());
    // Four entries: the first copy, the premade copy, the new copy and the lock file.
    ASSERT_EQ(names.size(), 4u) << ::testing::PrintToString(names);
    // The first copy sorts first and still holds the first garbage, so it was never overwritten.
    EXPECT_EQ(ReadText(m_file.parent_path() / names[0]), garbage);
    std::vector<std::string> contents;
    for (const std::string& name : names)
        if (name.rfind("registry.reg.bad-", 0) == 0)
            contents.push_back(ReadText(m_file.parent_path() / name));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"a third copy", "second garbage", garbage}));
}

TEST_F(RegistryStoreTest, FailedWritesKeepEverythingAndAreTriedAgain)
{
    // The settings folder cannot be created while a plain file holds its name.
    WriteText(m_file.parent_path(), "user's own file");
    RegistryStore store(m_file);
    RegistryHandle key = 0;
    ASSERT_EQ(store.CreateKey(kHkeyCurrentUser, "Software\\Orlentek\\A", kKeyAllAccess, &key), kErrorSuccess);
    const unsigned char text[] = "kept";
    ASSERT_EQ(store.SetValue(key, "Value", kRegSz, text, 5), kErrorSuccess);
    // The failed write is reported by CloseKey, and LastError names the folder it could not
    // create; the user's file is left as it was.
    EXPECT_EQ(store.CloseKey(key), kErrorWriteFault);
    EXPECT_NE(store.LastError().find(m_file.parent_path().string()), std::string::npos) << store.LastError();
    EXPECT_EQ(ReadText(m_file.parent_path()), "user's own file");

    fs::remove(m_file.parent_path());
    std::string error;
    // The change stayed in memory, so Flush writes it once the obstacle is gone.
    EXPECT_TRUE(store.Flush(&error)) << error;
    EXPECT_EQ(GetString("Software\\Orlentek\\A", "Value"), "kept");

    // A settings path that cannot be read as a file is never replaced.
    fs::remove(m_file);
    // The settings path is now a folder, which can be neither read nor replaced as a file.
    fs::create_directories(m_file / "inside");
    EXPECT_EQ(SetString("Software\\Orlentek\\A", "Value", "x"), kErrorWriteFault);
    EXPECT_TRUE(fs::is_directory(m_file / "inside"));
    // The folder stands and no temporary file is left beside it.
    EXPECT_EQ(FolderEntries(m_file.parent_path()), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryStoreTest, ReplacesTheTargetOfALinkAndKeepsItsPermissions)
{
    const fs::path real = m_dir / "dotfiles" / "tersiva.reg";
    // The settings path becomes a link to a real file elsewhere, mode 0640, holding one old value.
    WriteText(real, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Old]\n\"Value\"=\"old\"\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_directories(m_file.parent_path());
    fs::create_symlink(real, m_file);

    EXPECT_EQ(SetString("New", "Value", "new"), kErrorSuccess);
    // The write goes to the link's target: the link stays a link, the old value is merged in, the
    // target keeps its permissions and nothing else is left in its folder.
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(GetString("Old", "Value"), "old");
    EXPECT_EQ(GetString("New", "Value"), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries(real.parent_path()), (std::vector<std::string>{"tersiva.reg"}));
}

TEST_F(RegistryStoreTest, TwoProcessesSavingAtOnceLoseNothing)
{
    // Each child saves 40 times, each time with a new store and its own CloseKey, so the two
    // writers interleave many times.
    constexpr int kRounds = 40;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            ::close(gate[1]);
            char go;
            // The read blocks until the parent writes; a child that gets no byte stops with code
            // 2.
            if (::read(gate[0], &go, 1) != 1)
                ::_exit(2);
            int failures = 0;
            for (int round = 0; round < kRounds; ++round) {
                RegistryStore store(m_file);
                RegistryHandle key = 0;
                const std::string path = "Software\\Orlentek\\Race\\Child" + std::to_string(child);
                // Each failed call adds one, so the child counts every non-success code.
                failures += store.CreateKey(kHkeyCurrentUser, path, kKeyAllAccess, &key) != kErrorSuccess;
                const std::string name = "Round" + std::to_string(round);
                const unsigned char data[4] = {static_cast<unsigned char>(round), 0, 0, 0};
                failures += store.SetValue(key, name, kRegDword, data, 4) != kErrorSuccess;
                failures += store.CloseKey(key) != kErrorSuccess;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    ::close(gate[0]);
    // Both children wait on the pipe, so one write starts them at the same moment.
    ASSERT_EQ(::write(gate[1], "go", 2), 2);
    ::close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit code 0 means all 120 calls of that child succeeded.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    RegistryStore store(m_file);
    for (int child = 0; child < 2; ++child) {
        RegistryHandle key = 0;
        ASSERT_EQ(store.OpenKey(kHkeyCurrentUser, "Software\\Orlentek\\Race\\Child" + std::to_string(child), kKeyRead,
                                &key),
                  kErrorSuccess);
        for (int round = 0; round < kRounds; ++round) {
            std::uint32_t type = 0, size = 4;
            unsigned char data[4] = {};
            EXPECT_EQ(store.QueryValue(key, "Round" + std::to_string(round), &type, data, &size), kErrorSuccess)
                << "child " << child << " round " << round;
            // round stays below 256, so the low byte of the dword equals it.
            EXPECT_EQ(data[0], round);
        }
        store.CloseKey(key);
    }
    // After all saves only the settings file and the lock file remain.
    EXPECT_EQ(FolderEntries(m_file.parent_path()), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST(RegistryStore, FindsTheFileBelowTheUsersConfigFolder)
{
    // Both variables are saved first and restored at the end, so later tests see the environment
    // unchanged.
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/someone", 1);
    const std::string tail = std::string("/") + TERSIVA_MAKER + "/registry.reg";
    const struct {
        const char* xdg;  // null: unset
        std::string expected;
    } cases[] = {
        {"/tmp/config", "/tmp/config" + tail},
        {nullptr, "/home/someone/.config" + tail},
        {"", "/home/someone/.config" + tail},
        {"relative/dir", "/home/someone/.config" + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(RegistryStore::CurrentUserFilePath(), fs::path(c.expected));
    }
    ::setenv("XDG_CONFIG_HOME", "/tmp/one", 1);
    const std::shared_ptr<RegistryStore> first = RegistryStore::ForCurrentUser();
    // While the path stays the same, ForCurrentUser hands out the same store.
    EXPECT_EQ(RegistryStore::ForCurrentUser(), first);
    ::setenv("XDG_CONFIG_HOME", "/tmp/two", 1);
    // After XDG_CONFIG_HOME changes, the store returned works on the new path.
    EXPECT_EQ(RegistryStore::ForCurrentUser()->FilePath(), fs::path("/tmp/two" + tail));

    // Restores each variable, unsetting the ones that were unset before.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}
