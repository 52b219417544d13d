#include "engine/BufferedFileSink.h"

#include "platform/DiskInterface.h"

#include <cstring>

BufferedFileSink::BufferedFileSink(DiskInterface& disk, int fd, std::vector<char>& buffer)
    : m_disk(disk)
    , m_nFd(fd)
    , m_buffer(buffer)
{
}

bool BufferedFileSink::Write(const char* data, std::size_t size)
{
    if (m_bFailed)
        return false;
    m_nSize += size;
    const std::size_t capacity = m_buffer.size();
    // A whole block with nothing buffered goes straight to the file: copying
    // it into the buffer first would only cost a pass over the data.
    if (m_nUsed == 0 && size >= capacity)
        return WriteOut(data, size);
    if (m_nUsed + size <= capacity) {
        std::memcpy(m_buffer.data() + m_nUsed, data, size);
        m_nUsed += size;
        return true;
    }
    if (!Flush())
        return false;
    if (size >= capacity)
        return WriteOut(data, size);
    std::memcpy(m_buffer.data(), data, size);
    m_nUsed = size;
    return true;
}

bool BufferedFileSink::Flush()
{
    if (m_bFailed)
        return false;
    const std::size_t used = m_nUsed;
    m_nUsed = 0;
    return used == 0 || WriteOut(m_buffer.data(), used);
}

bool BufferedFileSink::WriteOut(const char* data, std::size_t size)
{
    if (!m_disk.Write(m_nFd, data, size, &m_strError))
        m_bFailed = true;
    return !m_bFailed;
}
