/*
 * Keeps one user's settings in a registry export file and serves them through handle-based calls
 * shaped like the registry API. Each store holds a cached RegistryFile and a list of pending
 * changes. OpenOrCreate refreshes the cache whenever the file's identity has changed, then
 * reapplies the pending changes on top. SetValue and key creation change the cache and add a
 * pending change. CloseKey and the destructor call Flush, which takes an flock on a lock file
 * beside the settings file, reads the file again, applies the pending changes and replaces the
 * file through a temporary file and a rename. A file that cannot be parsed is renamed aside, and
 * m_mutex guards every member.
 */
#include "platform/RegistryStore.h"

#include "TersivaVersion.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every key path held by the store starts with this name.
constexpr const char* kRootName = "HKEY_CURRENT_USER";

// One counter is shared by every store in the process, so no two stores hand out the same handle
// value.
std::atomic<RegistryHandle> s_nextHandle{0x100};

// This must run right after the failing call, before anything else changes errno.
std::string ErrnoText(const std::string& what, const fs::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

/// Holds an exclusive flock on a lock file beside the settings file for as
/// long as it lives. The settings file itself cannot carry the lock: it is
/// replaced by a rename on every write.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing releases the lock
    }

    // The lock file is created if it is missing, and flock waits until other holders release it.
    // On failure the descriptor stays open until the destructor closes it.
    bool Acquire(const fs::path& lockPath, std::string* error)
    {
        m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            *error = ErrnoText("cannot open", lockPath);
            return false;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                *error = ErrnoText("cannot lock", lockPath);
                return false;
            }
        }
        return true;
    }

private:
    int m_fd = -1;
};

// The loop continues after partial writes and EINTR until every byte is written.
bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Appends to `text` instead of replacing it; returns true at end-of-file.
bool ReadAll(int fd, std::string* text)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        text->append(buffer, static_cast<std::size_t>(got));
    }
}

// "Software\Tool" passes; "\Tool", "Tool\", an empty text and a path with a doubled backslash fail
// on an empty part.
bool IsValidSubKey(const std::string& subKey)
{
    if (!RegistryFile::IsValidName(subKey))
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = subKey.find('\\', start);
        if (end == start || start == subKey.size())
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

/// What tells one version of the file from the next: a write replaces the
/// file (new inode), a hand edit changes its time or size.
template <typename Identity>
Identity IdentityOf(const struct stat& info)
{
    Identity identity;
    identity.m_bExists = true;
    identity.m_nDevice = info.st_dev;
    identity.m_nInode = info.st_ino;
    identity.m_nSize = static_cast<std::uint64_t>(info.st_size);
    // The modification time in nanoseconds, so edits within the same second still differ.
    identity.m_nModified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}

} // namespace

// Nothing is read here; the first open loads the file.
RegistryStore::RegistryStore(fs::path filePath)
    : m_filePath(std::move(filePath))
{
}

RegistryStore::~RegistryStore()
{
    // A destructor cannot report a failure, so any Flush error is dropped.
    std::string error;
    Flush(&error);
}

fs::path RegistryStore::CurrentUserFilePath()
{
    fs::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // Without HOME, the password database gives the home folder, and "." is the last
            // resort.
            const passwd* entry = ::getpwuid(::getuid());
            home = entry ? entry->pw_dir : nullptr;
        }
        base = fs::path(home ? home : ".") / ".config";
    }
    return base / TERSIVA_MAKER / "registry.reg";
}

std::shared_ptr<RegistryStore> RegistryStore::ForCurrentUser()
{
    static std::mutex s_mutex;
    // Callers share one store while any of them holds it; once the last one releases it, it is
    // destroyed, which flushes it, and the next call creates a new store.
    static std::weak_ptr<RegistryStore> s_store;
    const fs::path path = CurrentUserFilePath();
    std::lock_guard<std::mutex> guard(s_mutex);
    std::shared_ptr<RegistryStore> store = s_store.lock();
    // The path is computed on every call, so a changed environment gets a store for the new file.
    if (!store || store->FilePath() != path) {
        store = std::make_shared<RegistryStore>(path);
        s_store = store;
    }
    return store;
}

std::string RegistryStore::LastError() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_strLastError;
}

fs::path RegistryStore::TargetPath() const
{
    // A settings file that is a link (kept with the user's other dotfiles)
    // stays a link: the file it points to is the one replaced.
    fs::path path = m_filePath;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
        const fs::path link = fs::read_symlink(path, ec);
        if (ec)
            break;
        // A relative link target is resolved against the link's folder: ~/.config/x/registry.reg
        // pointing to ../../dotfiles/registry.reg gives ~/dotfiles/registry.reg.
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

bool RegistryStore::ResolveRoot(RegistryHandle root, std::string* path) const
{
    if (root == kHkeyCurrentUser) {
        *path = kRootName;
        return true;
    }
    // Any open handle can serve as the root, with the subkey appended to its path.
    auto it = m_openKeys.find(root);
    if (it == m_openKeys.end())
        return false;
    *path = it->second.m_strPath;
    return true;
}

void RegistryStore::Apply(const PendingChange& change, RegistryFile* tree) const
{
    if (change.m_bSetValue)
        tree->SetValue(change.m_strKeyPath, change.m_strName, change.m_nType, change.m_data);
    else
        tree->CreateKey(change.m_strKeyPath);
}

bool RegistryStore::MoveAside(const fs::path& target, std::string* error)
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = target.string() + ".bad-" + stamp;
    // Names are tried in order: the stamped name, then the stamped name with -2 up to -999.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // Never replace an earlier bad copy: each may hold something the user wants back.
        if (::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename; we hold the lock, so
            // only a stranger could create the name between the test and the rename.
            if (::access(name.c_str(), F_OK) == 0)
                continue;
            if (::rename(target.c_str(), name.c_str()) == 0)
                return true;
        }
        *error = ErrnoText("cannot move aside", target);
        return false;
    }
    *error = "no free name to move aside " + target.string();
    return false;
}

bool RegistryStore::ReadFile(RegistryFile* tree, FileIdentity* identity, bool bLockHeld, std::string* error)
{
    const fs::path target = TargetPath();
    *identity = FileIdentity{};
    *tree = RegistryFile{};
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file counts as an empty tree with the identity of a file that does not exist.
        if (errno == ENOENT)
            return true;
        *error = ErrnoText("cannot open", target);
        return false;
    }
    struct stat info {};
    std::string text;
    bool bRead = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!bRead)
        *error = target.string() + " is not a regular file";
    else if (!(bRead = ReadAll(fd, &text)))
        *error = ErrnoText("cannot read", target);
    ::close(fd);
    if (!bRead)
        return false;

    std::string parseError;
    if (tree->Parse(text, &parseError)) {
        *identity = IdentityOf<FileIdentity>(info);
        return true;
    }
    if (!bLockHeld) {
        // Another process may be replacing the file right now; decide under the lock.
        FileLock lock;
        if (!lock.Acquire(fs::path(m_filePath.string() + ".lock"), error))
            return false;
        // The second call holds the lock, so this recursion happens at most once.
        return ReadFile(tree, identity, true, error);
    }
    // A file that still fails to parse under the lock is renamed away. The call then succeeds with
    // an empty tree and reports the problem only through LastError.
    if (!MoveAside(target, error))
        return false;
    m_strLastError = target.string() + " could not be read (" + parseError + ") and was moved aside";
    return true;
}

// Callers hold m_mutex.
void RegistryStore::Refresh()
{
    const fs::path target = TargetPath();
    struct stat info {};
    FileIdentity now;
    if (::stat(target.c_str(), &info) == 0)
        now = IdentityOf<FileIdentity>(info);
    // One stat call decides; an unchanged file keeps the cache, including the pending changes
    // already in it.
    if (m_bLoaded && now == m_loaded)
        return;
    RegistryFile tree;
    FileIdentity identity;
    std::string error;
    // On failure m_bLoaded stays false, so the next Refresh reads the file again.
    m_bLoaded = ReadFile(&tree, &identity, false, &error);
    if (!m_bLoaded)
        m_strLastError = error;
    m_loaded = identity;
    // Changes not yet flushed are reapplied, so this process keeps seeing its own writes on top of
    // newer file contents.
    for (const PendingChange& change : m_pending)
        Apply(change, &tree);
    m_cache = std::move(tree);
}

bool RegistryStore::WriteAtomically(const fs::path& target, const std::string& text, std::string* error)
{
    const fs::path folder = target.parent_path();
    // The temporary file sits next to the target, so the rename stays within one file system.
    std::string name = (target.string() + ".XXXXXX");
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = ErrnoText("cannot create a temporary file in", folder);
        return false;
    }
    struct stat old {};
    // mkostemp creates the file with mode 0600, and the existing file's mode replaces that.
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);  // keep the permissions the user gave the file
    // fsync before the rename ensures that, after a crash, the name never points at data that was
    // not yet written.
    bool bOk = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!bOk)
        *error = ErrnoText("cannot write", name);
    // A close error counts only when the earlier steps succeeded, so the first error is the one
    // reported.
    if (::close(fd) != 0 && bOk) {
        *error = ErrnoText("cannot write", name);
        bOk = false;
    }
    if (bOk && ::rename(name.c_str(), target.c_str()) != 0) {
        *error = ErrnoText("cannot replace", target);
        bOk = false;
    }
    if (!bOk) {
        ::unlink(name.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool RegistryStore::Flush(std::string* error)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // With nothing pending, neither the folder nor the lock file is touched.
    if (m_pending.empty())
        return true;

    std::error_code ec;
    fs::create_directories(m_filePath.parent_path(), ec);
    FileLock lock;
    if (ec) {
        *error = "cannot create " + m_filePath.parent_path().string() + ": " + ec.message();
    } else if (lock.Acquire(fs::path(m_filePath.string() + ".lock"), error)) {
        // Read again under the lock: another process may have written since we read.
        RegistryFile tree;
        FileIdentity identity;
        if (ReadFile(&tree, &identity, true, error)) {
            // The pending changes are applied over the file as it is now, so other processes'
            // changes to other values survive, and ours replace theirs for the same value.
            for (const PendingChange& change : m_pending)
                Apply(change, &tree);
            const fs::path target = TargetPath();
            if (WriteAtomically(target, tree.Serialize(), error)) {
                // Pending changes are cleared only after a successful write; on failure they stay
                // for the next Flush.
                m_pending.clear();
                m_cache = std::move(tree);
                struct stat info {};
                // Recording the identity of our own write stops the next Refresh from reading it
                // back.
                m_bLoaded = ::stat(target.c_str(), &info) == 0;
                if (m_bLoaded)
                    m_loaded = IdentityOf<FileIdentity>(info);
                return true;
            }
        }
    }
    // Every failing path ends here, so LastError shows the reason.
    m_strLastError = *error;
    return false;
}

long RegistryStore::OpenOrCreate(RegistryHandle root, const std::string& subKey, std::uint32_t access, bool bCreate,
                                 RegistryHandle* result)
{
    if (!result)
        return kErrorInvalidParameter;
    std::lock_guard<std::mutex> guard(m_mutex);
    std::string path;
    if (!ResolveRoot(root, &path))
        return kErrorInvalidHandle;
    // An empty subkey opens the root path itself, without checking that it exists.
    if (!subKey.empty()) {
        if (!IsValidSubKey(subKey))
            return kErrorInvalidParameter;
        path += "\\" + subKey;
    }
    // Only opening a key refreshes the cache, so values read through a handle reflect the file as
    // it was at the most recent open.
    Refresh();
    if (!subKey.empty() && !m_cache.HasKey(path)) {
        if (!bCreate)
            return kErrorFileNotFound;
        m_cache.CreateKey(path);
        // Recording the creation makes Flush write the key even if it never gets a value.
        m_pending.push_back(PendingChange{false, path, {}, 0, {}});
    }
    // After the counter wraps, 0 and the predefined root value are skipped.
    RegistryHandle handle = s_nextHandle++;
    if (handle == 0 || handle == kHkeyCurrentUser)
        handle = s_nextHandle++;
    m_openKeys[handle] = OpenKeyRecord{path, access};
    *result = handle;
    return kErrorSuccess;
}

long RegistryStore::CreateKey(RegistryHandle root, const std::string& subKey, std::uint32_t access,
                              RegistryHandle* result)
{
    return OpenOrCreate(root, subKey, access, true, result);
}

long RegistryStore::OpenKey(RegistryHandle root, const std::string& subKey, std::uint32_t access,
                            RegistryHandle* result)
{
    return OpenOrCreate(root, subKey, access, false, result);
}

long RegistryStore::QueryValue(RegistryHandle key, const std::string& name, std::uint32_t* type, unsigned char* data,
                               std::uint32_t* size)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_openKeys.find(key);
    if (it == m_openKeys.end())
        return kErrorInvalidHandle;
    if ((it->second.m_nAccess & kKeyQueryValue) == 0)
        return kErrorAccessDenied;
    // Data without a size is invalid; a size alone asks only for the length.
    if (data && !size)
        return kErrorInvalidParameter;
    const RegistryFile::Value* value = m_cache.FindValue(it->second.m_strPath, name);
    if (!value)
        return kErrorFileNotFound;
    if (type)
        *type = value->m_nType;
    const auto needed = static_cast<std::uint32_t>(value->m_data.size());
    if (data) {
        const std::uint32_t room = *size;
        *size = needed;
        if (room < needed)
            return kErrorMoreData;
        std::memcpy(data, value->m_data.data(), needed);
    } else if (size) {
        *size = needed;
    }
    return kErrorSuccess;
}

long RegistryStore::SetValue(RegistryHandle key, const std::string& name, std::uint32_t type,
                             const unsigned char* data, std::uint32_t size)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_openKeys.find(key);
    if (it == m_openKeys.end())
        return kErrorInvalidHandle;
    if ((it->second.m_nAccess & kKeySetValue) == 0)
        return kErrorAccessDenied;
    // Null data with size 0 stores an empty value.
    if ((!data && size > 0) || !RegistryFile::IsValidName(name))
        return kErrorInvalidParameter;
    std::string bytes = size > 0 ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    // The cache is changed at once so that QueryValue sees the value; the file is written at the
    // next Flush.
    m_cache.SetValue(it->second.m_strPath, name, type, bytes);
    m_pending.push_back(PendingChange{true, it->second.m_strPath, name, type, std::move(bytes)});
    return kErrorSuccess;
}

long RegistryStore::CloseKey(RegistryHandle key)
{
    {
        // This inner scope releases m_mutex before Flush locks it again, since std::mutex is not
        // recursive.
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_openKeys.erase(key) == 0)
            return kErrorInvalidHandle;
    }
    std::string error;
    // Flush writes the pending changes of every key, not only those made through this handle.
    return Flush(&error) ? kErrorSuccess : kErrorWriteFault;
}
