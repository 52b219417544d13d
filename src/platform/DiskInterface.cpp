/*
 * Thin POSIX wrappers for the program's disk work: listing folders, querying and opening files,
 * reading, writing to a uniquely named file, setting its owner and mode, then renaming or
 * removing. Failures return false or -1, and where an error string is given, Fail fills it with
 * the strerror text of errno. Descriptors opened here carry close-on-exec and belong to the
 * caller, who releases them with Close.
 */
#include "platform/DiskInterface.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Must run before any other call that could change errno. It always returns false, so callers can
// return its result directly.
bool Fail(std::string* error)
{
    if (error)
        *error = std::strerror(errno);
    return false;
}

DiskInterface::Kind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return DiskInterface::Kind::File;
    if (S_ISDIR(mode))
        return DiskInterface::Kind::Directory;
    return DiskInterface::Kind::Other;
}

void FillInfo(const struct stat& st, DiskInterface::Info* info)
{
    info->kind = KindOf(st.st_mode);
    info->nSize = static_cast<std::uint64_t>(st.st_size);
    // Keeps the permission bits plus the set-user-ID, set-group-ID and sticky bits, and drops the
    // file type bits.
    info->nMode = st.st_mode & 07777;
    info->nOwner = st.st_uid;
    info->nGroup = st.st_gid;
    info->nDevice = st.st_dev;
    info->nInode = st.st_ino;
}

} // namespace

bool DiskInterface::ReadDirectory(const std::string& folder, std::vector<std::string>* names, std::string* error)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return Fail(error);
    names->clear();
    for (;;) {
        // readdir returns null both at the end and on error; clearing errno first is what tells
        // the two apart.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Names come in whatever order readdir yields; nothing is sorted.
        names->emplace_back(name);
    }
    // Saved because closedir may change errno.
    const int readErrno = errno;
    closedir(dir);
    if (readErrno != 0) {
        errno = readErrno;
        return Fail(error);
    }
    return true;
}

bool DiskInterface::GetInfo(const std::string& path, Info* info, std::string* error)
{
    *info = Info();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return Fail(error);
    if (!S_ISLNK(st.st_mode)) {
        FillInfo(st, info);
        return true;
    }
    // For a link, kind, size, mode and identity come from its target. A dangling link still
    // succeeds, with kind Missing.
    info->bIsLink = true;
    struct stat target;
    if (stat(path.c_str(), &target) != 0) {
        info->kind = Kind::Missing;
        return true;
    }
    FillInfo(target, info);
    return true;
}

bool DiskInterface::IsWritable(const std::string& path)
{
    // access checks the real user and group IDs, not the effective ones.
    return access(path.c_str(), W_OK) == 0;
}

bool DiskInterface::CanonicalPath(const std::string& path, std::string* canonical)
{
    // With a null buffer, realpath allocates the result with malloc; it is freed below. On
    // failure, canonical is left untouched.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return false;
    *canonical = resolved;
    std::free(resolved);
    return true;
}

bool DiskInterface::MakeDirectory(const std::string& path, std::string* error)
{
    // The process umask narrows 0777.
    if (mkdir(path.c_str(), 0777) != 0)
        return Fail(error);
    return true;
}

int DiskInterface::OpenForRead(const std::string& path, bool followLinks, Info* info, std::string* error)
{
    // O_NONBLOCK: opening a named pipe must not wait for a writer; it is
    // refused below like any other file that is not a regular file.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    int fd;
    do
        fd = open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        Fail(error);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        Fail(error);
        close(fd);
        return -1;
    }
    // Directories, devices and FIFOs are refused here, after opening.
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        if (error)
            *error = "Not a regular file";
        return -1;
    }
    // Blocking mode is restored, so later reads wait for data as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (info) {
        *info = Info();
        FillInfo(st, info);
    }
    return fd;
}

// Returns the byte count, which may be less than size; 0 means end of file. Interrupted reads are
// retried.
long long DiskInterface::Read(int fd, char* buffer, std::size_t size, std::string* error)
{
    ssize_t got;
    do
        got = read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        Fail(error);
        return -1;
    }
    return got;
}

// Reads at an absolute offset and leaves the file position unchanged.
long long DiskInterface::ReadAt(int fd, char* buffer, std::size_t size, std::uint64_t offset, std::string* error)
{
    ssize_t got;
    do
        got = pread(fd, buffer, size, static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        Fail(error);
        return -1;
    }
    return got;
}

int DiskInterface::CreateUniqueFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                    std::string* path, std::string* error)
{
    std::string name = folder;
    if (!name.empty() && name.back() != '/')
        name += '/';
    // Example: folder "out", prefix "a." and suffix ".tmp" give the template "out/a.XXXXXX.tmp".
    name += prefix + "XXXXXX" + suffix;
    // mkostemps rewrites the template in place, so it needs a writable zero-terminated copy.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // The suffix length tells mkostemps where the six X characters end; it replaces them with a
    // unique string and creates the file exclusively.
    const int fd = mkostemps(buffer.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        Fail(error);
        return -1;
    }
    *path = buffer.data();
    return fd;
}

bool DiskInterface::Write(int fd, const char* data, std::size_t size, std::string* error)
{
    // write may take only part of the data, so the loop resumes where it stopped and retries after
    // EINTR.
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Fail(error);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Best effort: neither failure is reported to the caller.
void DiskInterface::CopyOwner(int fd, std::uint32_t owner, std::uint32_t group)
{
    // Only root may give a file away; a member of the group may still set it.
    if (fchown(fd, owner, group) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), group);
}

bool DiskInterface::SetMode(int fd, std::uint32_t mode, std::string* error)
{
    if (fchmod(fd, mode) != 0)
        return Fail(error);
    return true;
}

bool DiskInterface::Close(int fd, std::string* error)
{
    // Linux releases the descriptor even when close() fails, so no retry.
    if (close(fd) != 0)
        return Fail(error);
    return true;
}

bool DiskInterface::Rename(const std::string& from, const std::string& to, std::string* error)
{
    // rename replaces an existing target in one step on the same file system.
    if (rename(from.c_str(), to.c_str()) != 0)
        return Fail(error);
    return true;
}

bool DiskInterface::Remove(const std::string& path, std::string* error)
{
    // unlink removes only this name; the data stays while other links or open descriptors remain.
    if (unlink(path.c_str()) != 0)
        return Fail(error);
    return true;
}
