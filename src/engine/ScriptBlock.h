#ifndef TERSIVA_ENGINE_SCRIPTBLOCK_H
#define TERSIVA_ENGINE_SCRIPTBLOCK_H

/// Position of the first occurrence of `sub` in the zero-terminated `text`
/// at or after `start`, or -1. A negative start or one past the end of the
/// text gives -1.
int FindFrom(const char* text, const char* sub, int start);

/// The script-block state of one pass over one file. Recognition works on
/// one line piece at a time: a block begins after the ">" of an opening
/// script tag and ends at the "<" of "</SCRIPT", letter case ignored.
class ScriptBlock {
public:
    static constexpr int None = -1;

    /// Finds nScriptStart and nScriptEnd in `line` (`length` characters, a
    /// zero at line[length], readable up to line[length + 16] like the
    /// line-piece buffers). When the opening tag's ">" is not on the line,
    /// nScriptStart is `length`: the line has a start, but no character of
    /// it lies after the start. `bLanguageRule` (first pass only) lets a
    /// "LANGUAGE" attribute move or cancel the start.
    void AnalyseLine(const char* line, int length, bool bLanguageRule);

    /// The value bInScript takes at position i of the analysed line, given
    /// the value `lineStart` it had when the line began.
    int StateAt(int i, int lineStart) const
    {
        if (nScriptEnd != None && i >= nScriptEnd)
            return 0;
        if (nScriptStart != None && i > nScriptStart)
            return 1;
        return lineStart;
    }

    /// The end of the stretch of positions from i (below `to`) in which
    /// bInScript keeps one value.
    int SegmentEnd(int i, int to) const
    {
        if (nScriptStart != None && nScriptStart + 1 > i && nScriptStart + 1 < to)
            to = nScriptStart + 1;
        if (nScriptEnd != None && nScriptEnd > i && nScriptEnd < to)
            to = nScriptEnd;
        return to;
    }

    /// The first "//" of the analysed line that starts a script comment:
    /// inside the line's script code (after nScriptStart, before
    /// nScriptEnd), outside every quoted stretch, on a line without "-->".
    /// -1 when there is none. The line is padded as for AnalyseLine.
    int FindCommentCut(const char* line, int length) const;

    int bInScript = 0;
    int nScriptStart = None;
    int nScriptEnd = None;
};

#endif
