#ifndef TERSIVA_ENGINE_FIRSTPASS_H
#define TERSIVA_ENGINE_FIRSTPASS_H

#include "engine/ScriptBlock.h"

#include <cstdint>

class CompactBlanks;

/// The first pass over one file, one line piece at a time. Outside script
/// blocks each line break becomes one blank, blanks and tabs between ">" and
/// "<" go and other tabs become blanks; inside a block line breaks after ";"
/// and at empty lines go, long runs of blanks go and "//" comments are cut.
/// The first `skipLines` pieces are copied unchanged. The output goes
/// straight on to the second pass.
class FirstPass {
public:
    FirstPass(std::uint32_t skipLines, CompactBlanks& next);

    /// One piece as LinePieceReader hands it over. Its content ends at its
    /// first zero byte: the rest of the piece is lost, as with a C line reader.
    void ProcessPiece(char* piece, int size, bool bBeginsLine);

    /// Must be called before a piece that may hold a zero byte arrives;
    /// until then pieces are not searched for one (text almost never has one).
    void NoteZeroByte() { m_bZeroSeen = true; }

    ScriptBlock m_script;

private:
    void ProcessRange(const char* line, int from, int to, int lineStart);
    void ProcessSegment(const char* line, int from, int to, int mode);

    CompactBlanks& m_next;
    std::uint32_t m_nSkipLines;
    std::uint32_t m_nLine = 0;
    /// The pieces of one long line count as one line where the script rules
    /// look back: what was written for the line so far and its last character.
    bool m_bLineWritten = false;
    char m_cLastWritten = 0;
    /// A comment was cut in a piece that did not end its line: the line's
    /// further pieces are dropped up to its line feed or a "</SCRIPT".
    bool m_bDropComment = false;
    bool m_bZeroSeen = false;
    char* m_pOut = nullptr;
    char m_out[2048 + 32] = {}; // slack for 16-byte stores and loads
};

#endif
