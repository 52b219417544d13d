/*
 * Collects minifier output into 64 KiB blocks for the sink and writes each line feed as CR LF once
 * the style is CR LF. While the style is unknown, chunks without a line feed pass straight
 * through. The first chunk that holds one, and every chunk after it, goes to m_strHeld until
 * SetCrLf replays it through Write. Finish settles an unknown style as LF.
 */
#include "engine/LineBreakWriter.h"

#include "engine/HtmlMinifier.h"

#include <cstring>

LineBreakWriter::LineBreakWriter(ByteSink& sink)
    : m_sink(sink)
{
}

void LineBreakWriter::Write(const char* data, std::size_t size)
{
    if (m_nStyle == kLf) {
        Put(data, size);
    } else if (m_nStyle == kCrLf) {
        PutConverted(data, size);
    } else if (!m_strHeld.empty() || std::memchr(data, '\n', size) != nullptr) {
        m_strHeld.append(data, size);
    } else {
        Put(data, size);
    }
}

void LineBreakWriter::SetCrLf(bool bCrLf)
{
    m_nStyle = bCrLf ? kCrLf : kLf;
    if (!m_strHeld.empty()) {
        // The style is already set, so the replay takes the known-style branches and nothing goes
        // back into m_strHeld.
        std::string held;
        held.swap(m_strHeld);
        Write(held.data(), held.size());
    }
}

void LineBreakWriter::Finish()
{
    if (m_nStyle == kUnknown)
        SetCrLf(false);
    Flush();
}

void LineBreakWriter::Put(const char* data, std::size_t size)
{
    while (size > 0) {
        if (m_nUsed == kBufferSize)
            Flush();
        std::size_t n = kBufferSize - m_nUsed;
        if (n > size)
            n = size;
        std::memcpy(m_buffer + m_nUsed, data, n);
        m_nUsed += n;
        data += n;
        size -= n;
    }
}

void LineBreakWriter::PutConverted(const char* data, std::size_t size)
{
    const char* end = data + size;
    while (data < end) {
        const char* lf = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
        if (lf == nullptr) {
            Put(data, static_cast<std::size_t>(end - data));
            return;
        }
        Put(data, static_cast<std::size_t>(lf - data));
        Put("\r\n", 2);
        data = lf + 1;
    }
}

void LineBreakWriter::Flush()
{
    // A refused write sticks: later blocks are dropped, but m_nUsed still resets so Put can go on
    // filling the buffer.
    if (m_nUsed > 0 && !m_bFailed)
        m_bFailed = !m_sink.Write(m_buffer, m_nUsed);
    m_nUsed = 0;
}
