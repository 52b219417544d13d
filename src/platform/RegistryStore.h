#ifndef TERSIVA_PLATFORM_REGISTRYSTORE_H
#define TERSIVA_PLATFORM_REGISTRYSTORE_H

#include "platform/RegistryFile.h"
#include "platform/RegistryTypes.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// The registry below HKEY_CURRENT_USER, kept in one export-format text file.
///
/// The calls follow the registry's own: open or create a key by path below a
/// root or below an open key, query a value with its type and size, set a
/// value, close. Reads see the file as it was when a key was last opened,
/// plus this store's own changes. Changes are written when a key is closed
/// (or the store destroyed): under a lock on "<file>.lock" the file is read
/// again, the changes are applied to what it holds now, and the result
/// replaces the file atomically, so two processes writing at once lose
/// nothing of each other's keys.
///
/// A file that cannot be parsed is renamed to "<file>.bad-YYYYMMDD-HHMMSS"
/// and the store starts empty; an unreadable one is never overwritten.
class RegistryStore {
public:
    explicit RegistryStore(std::filesystem::path filePath);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    /// $XDG_CONFIG_HOME/<maker>/registry.reg, with ~/.config when the
    /// variable is unset, empty or not an absolute path.
    static std::filesystem::path CurrentUserFilePath();
    /// The process's store for CurrentUserFilePath(). While any caller holds
    /// it, every caller asking for the same file gets the same store, so a
    /// handle from one key object can serve as the root of another.
    static std::shared_ptr<RegistryStore> ForCurrentUser();

    /// Opens `subKey` below `root` (kHkeyCurrentUser or an open handle),
    /// creating every missing key on the way. An empty sub-key opens the
    /// root again. kErrorInvalidParameter for a path with an empty part.
    long CreateKey(RegistryHandle root, const std::string& subKey, std::uint32_t access, RegistryHandle* result);
    /// As CreateKey, but kErrorFileNotFound when the key does not exist.
    long OpenKey(RegistryHandle root, const std::string& subKey, std::uint32_t access, RegistryHandle* result);
    /// Sets `*type` and `*size` to the value's type and length. With `data`
    /// the bytes are copied when `*size` is large enough; otherwise nothing
    /// is copied and the result is kErrorMoreData. kErrorFileNotFound, with
    /// `*type` untouched, when the value does not exist.
    long QueryValue(RegistryHandle key, const std::string& name, std::uint32_t* type, unsigned char* data,
                    std::uint32_t* size);
    long SetValue(RegistryHandle key, const std::string& name, std::uint32_t type, const unsigned char* data,
                  std::uint32_t size);
    /// Writes the pending changes, then releases the handle.
    /// kErrorWriteFault when the file could not be written (the changes
    /// stay pending and are tried again at the next close).
    long CloseKey(RegistryHandle key);

    /// Writes the pending changes to the file; false with a reason when
    /// they could not be written.
    bool Flush(std::string* error);

    const std::filesystem::path& FilePath() const { return m_filePath; }
    /// The reason of the last failed read or write, for diagnostics.
    std::string LastError() const;

private:
    struct OpenKeyRecord {
        std::string m_strPath;
        std::uint32_t m_nAccess = 0;
    };
    struct PendingChange {
        bool m_bSetValue = false;  ///< else create the key
        std::string m_strKeyPath;
        std::string m_strName;
        std::uint32_t m_nType = 0;
        std::string m_data;
    };
    struct FileIdentity {
        bool m_bExists = false;
        std::uint64_t m_nDevice = 0, m_nInode = 0, m_nSize = 0;
        std::int64_t m_nModified = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    long OpenOrCreate(RegistryHandle root, const std::string& subKey, std::uint32_t access, bool bCreate,
                      RegistryHandle* result);
    bool ResolveRoot(RegistryHandle root, std::string* path) const;
    void Refresh();
    /// Reads and parses the file into `tree`. A file that cannot be parsed
    /// is moved aside (the caller holds the lock or `bLockHeld` is false and
    /// the lock is taken here). False only when the file exists but cannot
    /// be read.
    bool ReadFile(RegistryFile* tree, FileIdentity* identity, bool bLockHeld, std::string* error);
    bool MoveAside(const std::filesystem::path& target, std::string* error);
    bool WriteAtomically(const std::filesystem::path& target, const std::string& text, std::string* error);
    std::filesystem::path TargetPath() const;
    void Apply(const PendingChange& change, RegistryFile* tree) const;

    std::filesystem::path m_filePath;
    mutable std::mutex m_mutex;
    RegistryFile m_cache;  ///< the file as last read, with the pending changes applied
    FileIdentity m_loaded;
    bool m_bLoaded = false;
    std::vector<PendingChange> m_pending;
    std::map<RegistryHandle, OpenKeyRecord> m_openKeys;
    std::string m_strLastError;
};

#endif
