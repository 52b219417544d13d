/*
 * Copies incoming bytes into one piece buffer until a line feed or kMaxPiece characters, then Emit
 * hands the zero-terminated piece to the consumer and clears it. The consumer sees each piece
 * before any later byte is stored. The first line feed fixes the style that HasLineBreak and
 * IsFirstLineBreakCrLf report. With conversion, a full piece ending in a carriage return waits
 * until the next byte decides whether that return is dropped.
 */
#include "engine/LinePieceReader.h"

#include "engine/ByteScan.h"

#include <algorithm>
#include <cstring>

LinePieceReader::LinePieceReader(Consumer& consumer, bool bConvertCrLf)
    : m_consumer(consumer)
    , m_bConvertCrLf(bConvertCrLf)
{
}

void LinePieceReader::Emit()
{
    // The piece is never empty here: Finish checks the length, and every other path stores at
    // least one byte first.
    const bool bEndsLine = m_piece[m_nLength - 1] == '\n';
    // The buffer keeps room for this zero at m_piece[kMaxPiece], even after a full piece.
    m_piece[m_nLength] = '\0';
    const bool bBeginsLine = m_bAtLineStart;
    m_bAtLineStart = bEndsLine;
    const int size = m_nLength;
    m_nLength = 0;
    m_consumer.OnLinePiece(m_piece, size, bBeginsLine);
}

void LinePieceReader::Feed(const char* data, std::size_t size)
{
    FeedData<false>(data, size);
}

void LinePieceReader::FeedPadded(const char* data, std::size_t size)
{
    FeedData<true>(data, size);
}

template <bool bPadded>
void LinePieceReader::FeedData(const char* data, std::size_t size)
{
    const char* p = data;
    const char* end = data + size;
    while (p < end) {
        if (m_bHoldCr) {
            m_bHoldCr = false;
            if (*p == '\n') {
                if (m_nFirstBreak == kUnknown)
                    m_nFirstBreak = kCrLf;
                // Example: a held 2047-character piece ending in "\r" followed by "\n" has its
                // return overwritten, so it stays 2047 characters long and ends the line.
                m_piece[m_nLength - 1] = '\n';
                ++p;
                Emit();
                continue;
            }
            // The held return was a lone one: its piece goes out as it is, and the current byte is
            // handled afresh.
            Emit();
        }
        const std::size_t room = static_cast<std::size_t>(kMaxPiece - m_nLength);
        // The scan stops where the piece would be full, so a line feed farther on is found in a
        // later round.
        const std::size_t n = std::min(room, static_cast<std::size_t>(end - p));
        const char* lf = bPadded ? ByteScan::FindPadded(p, p + n, '\n') : ByteScan::Find(p, p + n, '\n');
        if (lf != nullptr) {
            const std::size_t k = static_cast<std::size_t>(lf - p);
            std::memcpy(m_piece + m_nLength, p, k);
            m_nLength += static_cast<int>(k);
            // The byte before this line feed is the last one stored: a held
            // or emitted piece never ends with an undecided carriage return.
            const bool bCr = m_nLength > 0 && m_piece[m_nLength - 1] == '\r';
            if (m_nFirstBreak == kUnknown)
                m_nFirstBreak = bCr ? kCrLf : kLf;
            // Without conversion the return stays, and the piece ends in "\r\n".
            if (bCr && m_bConvertCrLf)
                --m_nLength;
            m_piece[m_nLength++] = '\n';
            p = lf + 1;
            Emit();
            continue;
        }
        std::memcpy(m_piece + m_nLength, p, n);
        m_nLength += static_cast<int>(n);
        p += n;
        if (m_nLength == kMaxPiece) {
            if (m_bConvertCrLf && m_piece[kMaxPiece - 1] == '\r')
                m_bHoldCr = true;
            else
                Emit();
        }
    }
}

void LinePieceReader::Finish()
{
    // A return still held at the end of the stream is lone, so its piece goes out unchanged.
    m_bHoldCr = false;
    if (m_nLength > 0)
        Emit();
}
