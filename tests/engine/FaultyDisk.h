#ifndef TERSIVA_TESTS_ENGINE_FAULTYDISK_H
#define TERSIVA_TESTS_ENGINE_FAULTYDISK_H

#include "platform/DiskInterface.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

/// The real disk, except for the one call a test asks to fail, which then
/// fails the way the system would, with the system's own error text.
class FaultyDisk : public DiskInterface {
public:
    enum class Fault { None, Open, Read, Create, Write, SetMode, Close, Rename };

    Fault m_fault = Fault::None;
    int m_nErrno = EIO;
    /// Only files whose path contains this text are affected ("" = all).
    std::string m_strOnly;
    /// Write faults strike once this many bytes went to the file (a disk that fills up).
    std::size_t m_nWriteLimit = 0;
    /// Paths the process is told it may not write.
    std::set<std::string> m_notWritable;

    int OpenForRead(const std::string& path, bool followLinks, Info* info, std::string* error) override
    {
        m_bActive = Hits(path);
        if (Fails(Fault::Open, error))
            return -1;
        return DiskInterface::OpenForRead(path, followLinks, info, error);
    }
    long long Read(int fd, char* buffer, std::size_t size, std::string* error) override
    {
        if (Fails(Fault::Read, error))
            return -1;
        return DiskInterface::Read(fd, buffer, size, error);
    }
    int CreateUniqueFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                         std::string* path, std::string* error) override
    {
        m_nWritten = 0;
        if (Fails(Fault::Create, error))
            return -1;
        m_nOutFd = DiskInterface::CreateUniqueFile(folder, prefix, suffix, path, error);
        return m_nOutFd;
    }
    bool Write(int fd, const char* data, std::size_t size, std::string* error) override
    {
        if (m_fault == Fault::Write && m_bActive && m_nWritten + size > m_nWriteLimit) {
            // Like a filling disk: what fits is written, then the call fails.
            DiskInterface::Write(fd, data, m_nWriteLimit - m_nWritten, nullptr);
            m_nWritten = m_nWriteLimit;
            Fails(Fault::Write, error);
            return false;
        }
        m_nWritten += size;
        return DiskInterface::Write(fd, data, size, error);
    }
    bool SetMode(int fd, std::uint32_t mode, std::string* error) override
    {
        if (Fails(Fault::SetMode, error))
            return false;
        return DiskInterface::SetMode(fd, mode, error);
    }
    bool Close(int fd, std::string* error) override
    {
        // The descriptor is released either way, as on Linux.
        const bool closed = DiskInterface::Close(fd, error);
        if (fd == m_nOutFd && Fails(Fault::Close, error))
            return false;
        return closed;
    }
    bool Rename(const std::string& from, const std::string& to, std::string* error) override
    {
        if (Fails(Fault::Rename, error))
            return false;
        return DiskInterface::Rename(from, to, error);
    }
    bool IsWritable(const std::string& path) override
    {
        return !m_notWritable.contains(path) && DiskInterface::IsWritable(path);
    }

private:
    bool Hits(const std::string& path) const { return m_strOnly.empty() || path.find(m_strOnly) != std::string::npos; }
    bool Fails(Fault fault, std::string* error) const
    {
        if (m_fault != fault || !m_bActive)
            return false;
        errno = m_nErrno;
        if (error)
            *error = std::strerror(m_nErrno);
        return true;
    }

    bool m_bActive = false;
    std::size_t m_nWritten = 0;
    int m_nOutFd = -1;
};

#endif
