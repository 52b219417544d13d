#include "engine/FirstPass.h"

#include "engine/BlankRun.h"
#include "engine/ByteScan.h"
#include "engine/CompactBlanks.h"
#include "engine/PlainRun.h"

#include <cstring>

FirstPass::FirstPass(std::uint32_t skipLines, CompactBlanks& next)
    : m_next(next)
    , m_nSkipLines(skipLines)
{
}

void FirstPass::ProcessPiece(char* line, int size, bool bBeginsLine)
{
    const bool bEndsLine = line[size - 1] == '\n';
    const char* zero = m_bZeroSeen ? ByteScan::FindPadded(line, line + size, '\0') : nullptr;
    const int length = zero != nullptr ? static_cast<int>(zero - line) : size;
    ++m_nLine;
    if (bBeginsLine) {
        m_bLineWritten = false;
        m_bDropComment = false;
    }
    m_pOut = m_out;

    if (m_nLine <= m_nSkipLines) {
        // Kept as the old line reader kept it: up to its first zero byte.
        std::memcpy(m_out, line, static_cast<std::size_t>(length));
        m_pOut += length;
    } else if (m_bDropComment) {
        // The comment of an earlier piece goes on until a closing tag; from
        // there on the line is markup again.
        m_script.AnalyseLine(line, length, true);
        if (m_script.nScriptEnd != ScriptBlock::None) {
            m_bDropComment = false;
            ProcessSegment(line, m_script.nScriptEnd, length, 0);
            m_script.bInScript = 0;
        } else if (bEndsLine) {
            m_bDropComment = false;
        }
    } else {
        const int lineStart = m_script.bInScript;
        m_script.AnalyseLine(line, length, true);
        int cut = -1;
        // A piece that continues a line may begin inside a string: never cut it.
        if (bBeginsLine && (m_script.nScriptStart != ScriptBlock::None || lineStart == 1))
            cut = m_script.FindCommentCut(line, length);
        if (cut < 0) {
            ProcessRange(line, 0, length, lineStart);
        } else {
            line[cut] = '\n';
            ProcessRange(line, 0, cut + 1, lineStart);
            if (m_script.nScriptEnd != ScriptBlock::None)
                ProcessRange(line, m_script.nScriptEnd, length, lineStart);
            else if (!bEndsLine)
                m_bDropComment = true;
        }
    }

    const int written = static_cast<int>(m_pOut - m_out);
    if (written > 0) {
        m_bLineWritten = true;
        m_cLastWritten = m_pOut[-1];
        m_next.FeedPadded(m_out, static_cast<std::size_t>(written));
    }
}

void FirstPass::ProcessRange(const char* line, int from, int to, int lineStart)
{
    for (int i = from, next = from; i < to; i = next) {
        next = m_script.SegmentEnd(i, to);
        ProcessSegment(line, i, next, m_script.StateAt(i, lineStart));
    }
    if (to > from)
        m_script.bInScript = m_script.StateAt(to - 1, lineStart);
}

void FirstPass::ProcessSegment(const char* line, int from, int to, int mode)
{
    char* out = m_pOut;
    int i = from;
    while (i < to) {
        i = PlainRun::Copy<true>(line, i, to, mode, out);
        if (i == to)
            break;
        if (line[i] == '\n') {
            if (mode == 0) {
                *out++ = ' ';
            } else {
                // Inside a script a line break ends a statement unless the line
                // already did (";") or wrote nothing at all.
                const bool bWritten = m_bLineWritten || out > m_out;
                const char last = out > m_out ? out[-1] : m_cLastWritten;
                if (bWritten && last != ';')
                    *out++ = '\n';
            }
            ++i;
            continue;
        }
        const int k = static_cast<int>(ByteScan::SkipBlanksPadded<true>(line + i + 1, line + to) - line);
        out = mode == 0 ? BlankRun::WriteHtml(line, i, k, out) : BlankRun::WriteScript(line, i, k, out);
        i = k;
    }
    m_pOut = out;
}
