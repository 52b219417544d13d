#ifndef TERSIVA_PLATFORM_DISKINTERFACE_H
#define TERSIVA_PLATFORM_DISKINTERFACE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The file-system calls of a compression run, on POSIX. Every operation is
/// virtual so that a test can make any one of them fail (a full disk, a
/// failing rename, a file that vanishes) and then check that nothing was
/// lost. Failures return false (or -1) with the system's error text in
/// `error`; nothing throws.
class DiskInterface {
public:
    enum class Kind { Missing, File, Directory, Other };

    /// What lstat() and, for a link, stat() tell about one path.
    struct Info {
        Kind kind = Kind::Missing;   ///< of the path itself, or of a link's target
        bool bIsLink = false;        ///< the path itself is a symbolic link
        std::uint64_t nSize = 0;
        std::uint32_t nMode = 0;     ///< permission bits (07777)
        std::uint32_t nOwner = 0;
        std::uint32_t nGroup = 0;
        std::uint64_t nDevice = 0;   ///< with nInode: identifies a folder however it is reached
        std::uint64_t nInode = 0;
    };

    virtual ~DiskInterface() = default;

    /// The names in `folder` without "." and "..", in the order the system
    /// returns them. False when the folder cannot be read.
    virtual bool ReadDirectory(const std::string& folder, std::vector<std::string>* names, std::string* error);
    /// Info of `path`; a link is followed once to learn its target's kind.
    /// A broken link has bIsLink set and kind Missing. False when `path` itself
    /// cannot be examined.
    virtual bool GetInfo(const std::string& path, Info* info, std::string* error);
    /// True when the process may write `path` (access(W_OK)).
    virtual bool IsWritable(const std::string& path);
    /// The path with every link resolved; false when it does not exist.
    virtual bool CanonicalPath(const std::string& path, std::string* canonical);
    /// One level only; false also when it exists already.
    virtual bool MakeDirectory(const std::string& path, std::string* error);

    /// A descriptor for reading, or -1. With `followLinks` false a link is
    /// refused; anything but a regular file is refused either way, so that a
    /// pipe or a device never blocks or feeds a run.
    virtual int OpenForRead(const std::string& path, bool followLinks, Info* info, std::string* error);
    /// Bytes read (0 at the end of the file), or -1.
    virtual long long Read(int fd, char* buffer, std::size_t size, std::string* error);
    /// Like Read, at `offset`, without moving the file position.
    virtual long long ReadAt(int fd, char* buffer, std::size_t size, std::uint64_t offset, std::string* error);
    /// Creates a new file with a unique name `prefix` + random + `suffix`
    /// in `folder`, exclusively (an existing file is never opened), mode 0600.
    /// Returns the descriptor and its path, or -1.
    virtual int CreateUniqueFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                 std::string* path, std::string* error);
    /// Writes all `size` bytes or fails.
    virtual bool Write(int fd, const char* data, std::size_t size, std::string* error);
    /// Gives the open file the owner and group where the process may, else
    /// the group alone where it may; silently keeps what it cannot change.
    virtual void CopyOwner(int fd, std::uint32_t owner, std::uint32_t group);
    virtual bool SetMode(int fd, std::uint32_t mode, std::string* error);
    /// Closes the descriptor; a delayed write error is reported here.
    virtual bool Close(int fd, std::string* error);
    /// Replaces `to` atomically; never touches a file when it fails.
    virtual bool Rename(const std::string& from, const std::string& to, std::string* error);
    virtual bool Remove(const std::string& path, std::string* error);
};

#endif
