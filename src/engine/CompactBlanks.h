#ifndef TERSIVA_ENGINE_COMPACTBLANKS_H
#define TERSIVA_ENGINE_COMPACTBLANKS_H

#include "engine/LinePieceReader.h"
#include "engine/ScriptBlock.h"

#include <cstddef>
#include <cstdint>

class LineBreakWriter;

/// The second pass: reads the first pass's output again in line pieces and
/// drops the blanks that the joined lines made redundant (between ">" and
/// "<" across former line breaks; runs in script blocks). Line feeds and
/// every other character are kept; the first `skipLines` pieces are copied
/// unchanged.
class CompactBlanks : private LinePieceReader::Consumer {
public:
    CompactBlanks(std::uint32_t skipLines, LineBreakWriter& output);

    /// The first pass's characters, in chunks of any size. They never hold
    /// a zero byte.
    void Feed(const char* data, std::size_t size);
    /// The same for data that stays readable for 16 bytes after its end.
    void FeedPadded(const char* data, std::size_t size);
    void Finish();

    ScriptBlock m_script;

private:
    void OnLinePiece(char* piece, int size, bool bBeginsLine) override;
    char* ProcessSegment(const char* line, int from, int to, int mode, char* out);

    LinePieceReader m_reader;
    LineBreakWriter& m_output;
    std::uint32_t m_nSkipLines;
    std::uint32_t m_nLine = 0;
    char m_out[LinePieceReader::kMaxPiece + 1 + 16] = {};
};

#endif
