#ifndef TERSIVA_ENGINE_BUFFEREDFILESINK_H
#define TERSIVA_ENGINE_BUFFEREDFILESINK_H

#include "engine/HtmlMinifier.h"

#include <cstdint>
#include <string>
#include <vector>

class DiskInterface;

/// Collects the minifier's small writes in a fixed buffer and hands them to
/// an open file in large blocks. After the first failed write it refuses
/// everything and keeps the system's error text.
class BufferedFileSink : public ByteSink {
public:
    /// `buffer` is borrowed so that one allocation serves a whole run; its
    /// size is the block size.
    BufferedFileSink(DiskInterface& disk, int fd, std::vector<char>& buffer);

    bool Write(const char* data, std::size_t size) override;
    /// Writes what is still buffered; false when that or an earlier write failed.
    bool Flush();

    bool Failed() const { return m_bFailed; }
    const std::string& GetError() const { return m_strError; }
    /// Bytes accepted so far (buffered ones included).
    std::uint64_t GetSize() const { return m_nSize; }

private:
    bool WriteOut(const char* data, std::size_t size);

    DiskInterface& m_disk;
    int m_nFd;
    std::vector<char>& m_buffer;
    std::size_t m_nUsed = 0;
    std::uint64_t m_nSize = 0;
    bool m_bFailed = false;
    std::string m_strError;
};

#endif
