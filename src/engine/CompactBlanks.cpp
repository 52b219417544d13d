/*
 * Runs the second pass: Feed and FeedPadded hand data to m_reader, which calls OnLinePiece once
 * per piece. Pieces up to the skip count are copied as they are. Every other piece is split by
 * m_script into segments, each in HTML or script mode. Within a segment, plain text is copied and
 * each blank run is decided by BlankRun into m_out. The finished piece then goes to the
 * LineBreakWriter.
 */
#include "engine/CompactBlanks.h"

#include "engine/BlankRun.h"
#include "engine/ByteScan.h"
#include "engine/LineBreakWriter.h"
#include "engine/PlainRun.h"

#include <cstring>

CompactBlanks::CompactBlanks(std::uint32_t skipLines, LineBreakWriter& output)
    : m_reader(*this, false)
    , m_output(output)
    , m_nSkipLines(skipLines)
{
}

void CompactBlanks::Feed(const char* data, std::size_t size)
{
    m_reader.Feed(data, size);
}

void CompactBlanks::FeedPadded(const char* data, std::size_t size)
{
    m_reader.FeedPadded(data, size);
}

void CompactBlanks::Finish()
{
    m_reader.Finish();
}

void CompactBlanks::OnLinePiece(char* line, int size, bool /*bBeginsLine*/)
{
    ++m_nLine;
    if (m_nLine <= m_nSkipLines) {
        m_output.Write(line, static_cast<std::size_t>(size));
        return;
    }
    // StateAt needs the script state from the start of the piece. The state after its last byte is
    // stored below for the next piece.
    const int lineStart = m_script.bInScript;
    m_script.AnalyseLine(line, size, false);
    char* out = m_out;
    for (int i = 0, next = 0; i < size; i = next) {
        next = m_script.SegmentEnd(i, size);
        out = ProcessSegment(line, i, next, m_script.StateAt(i, lineStart), out);
    }
    m_script.bInScript = m_script.StateAt(size - 1, lineStart);
    m_output.Write(m_out, static_cast<std::size_t>(out - m_out));
}

char* CompactBlanks::ProcessSegment(const char* line, int from, int to, int mode, char* out)
{
    int i = from;
    while (i < to) {
        const int stop = PlainRun::Copy<false>(line, i, to, mode, out);
        if (stop == to)
            break;
        // k is the end of the blank run that starts where the copy stopped; BlankRun decides the
        // whole run [stop, k) at once.
        const int k = static_cast<int>(ByteScan::SkipBlanksPadded<false>(line + stop + 1, line + to) - line);
        out = mode == 0 ? BlankRun::WriteHtml(line, stop, k, out) : BlankRun::WriteScript(line, stop, k, out);
        i = k;
    }
    return out;
}
