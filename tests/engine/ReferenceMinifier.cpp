/*
 * Models the minifier as two line-by-line passes over pieces of at most 2047 characters.
 * ReferenceMinify records whether the first line feed follows a return and strips each CR before
 * an LF. FirstPassModel then joins lines, cuts script comments, applies the script line-feed rule
 * and drops redundant blanks and tabs. Its output is split into new pieces for SecondPass, which
 * drops only further redundant blanks, and CR is finally put back before every LF if the first
 * break was CR LF. Each piece is copied into a zeroed buffer, so the C string functions stop at
 * its first zero byte.
 */
#include "ReferenceMinifier.h"

#include "engine/IsRedundantBlank.h"
#include "engine/ScriptBlock.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kBuffer = 2048;

struct Piece {
    std::string m_strRaw; // as read, zero bytes included
    // True for the first piece and for any piece that follows one ending in a line feed.
    bool m_bBeginsLine;
};

/// What fgets with a 2048-byte buffer returns, read after read.
std::vector<Piece> ReadPieces(const std::string& text)
{
    std::vector<Piece> pieces;
    std::size_t pos = 0;
    bool bAtLineStart = true;
    while (pos < text.size()) {
        std::string raw;
        while (pos < text.size() && raw.size() < kBuffer - 1) {
            raw += text[pos++];
            if (raw.back() == '\n')
                break;
        }
        pieces.push_back({raw, bAtLineStart});
        bAtLineStart = raw.back() == '\n';
    }
    return pieces;
}

// Converts only ASCII lower case and writes no terminating zero; the callers pass a zeroed buffer.
void MakeUpper(const char* line, char* upper)
{
    for (int i = 0; line[i] != '\0'; ++i)
        upper[i] = (line[i] >= 'a' && line[i] <= 'z') ? static_cast<char>(line[i] - 32) : line[i];
}

/// nScriptStart by tag; `length` stands for "beyond the line".
int FindScriptStart(const char* upper)
{
    const char* tag = std::strstr(upper, "<SCRIPT");
    if (tag == nullptr)
        return -1;
    // The 7 skips "<SCRIPT", and k stops on the tag's ">". "<script>x" gives 7.
    int k = static_cast<int>(tag - upper) + 7;
    while (upper[k] != '\0' && upper[k] != '>')
        ++k;
    return k;
}

int FindScriptEnd(const char* upper)
{
    // Index of "</SCRIPT", or -1 when the piece has none.
    const char* tag = std::strstr(upper, "</SCRIPT");
    return tag == nullptr ? -1 : static_cast<int>(tag - upper);
}

/// True when the quote at q is escaped: an odd number of backslashes before it.
bool IsEscaped(const char* line, int from, int q)
{
    int n = 0;
    // The count stops before `from`, the opening quote, so that quote is never counted as a
    // backslash.
    for (int k = q - 1; k > from && line[k] == '\\'; --k)
        ++n;
    return n % 2 == 1;
}

/// The "//" that starts a comment, or -1: in the script code, outside every
/// quoted stretch and every block comment, on a line without "-->".
int FindComment(const char* upper, int start, int end)
{
    if (std::strstr(upper, "-->") != nullptr)
        return -1;
    const int length = static_cast<int>(std::strlen(upper));
    int i = 0;
    while (i < length) {
        if (upper[i] == '"' || upper[i] == '\'') {
            const char quote[2] = {upper[i], '\0'};
            int close = FindFrom(upper, quote, i + 1);
            while (close >= 0 && IsEscaped(upper, i, close))
                close = FindFrom(upper, quote, close + 1);
            // An unclosed quote means no cut at all.
            if (close < 0)
                return -1;
            i = close + 1;
            continue;
        }
        // A -1 start or end means no bound on that side, so while a line is in script, code runs
        // from the line start.
        const bool inCode = (start < 0 || i > start) && (end < 0 || i < end);
        if (upper[i] == '/' && upper[i + 1] == '/' && inCode)
            return i;
        if (upper[i] == '/' && upper[i + 1] == '*' && inCode) {
            const char* close = std::strstr(upper + i + 2, "*/");
            if (close == nullptr)
                return -1;
            i = static_cast<int>(close - upper) + 2;
            continue;
        }
        ++i;
    }
    return -1;
}

// Holds state across pieces: the line count compared with the skip, bInScript across lines,
// whether the current line has output yet and its last output character, and m_bDropping while the
// remaining pieces of a cut line are thrown away.
class FirstPassModel {
public:
    explicit FirstPassModel(std::uint32_t skip)
        : m_nSkip(skip)
    {
    }

    std::string Run(const std::vector<Piece>& pieces)
    {
        std::string result;
        for (const Piece& piece : pieces) {
            char in[kBuffer] = {};
            char out[kBuffer] = {};
            std::memcpy(in, piece.m_strRaw.data(), piece.m_strRaw.size());
            ++m_nLine;
            if (piece.m_bBeginsLine) {
                m_bLineWritten = false;
                m_bDropping = false;
            }
            if (m_nLine <= m_nSkip)
                std::strcpy(out, in);
            else
                Transform(in, out, piece.m_strRaw.back() == '\n', piece.m_bBeginsLine);
            const int written = static_cast<int>(std::strlen(out));
            if (written > 0) {
                m_bLineWritten = true;
                m_cLast = out[written - 1];
            }
            result += out;
        }
        return result;
    }

private:
    void Transform(char* in, char* out, bool bEndsLine, bool bBeginsLine)
    {
        char upper[kBuffer] = {};
        MakeUpper(in, upper);
        int nScriptStart = FindScriptStart(upper);
        const int nScriptEnd = FindScriptEnd(upper);
        const char* language = std::strstr(upper, "LANGUAGE");
        // LANGUAGE moves the start to the first ">" after it when an "=" lies between them, and
        // removes the start otherwise. In "<P LANGUAGE=X>" the start becomes 13.
        if (language != nullptr && nScriptStart >= 0) {
            int k = static_cast<int>(language - upper);
            bool bEquals = false;
            for (; upper[k] != '\0' && upper[k] != '>'; ++k) {
                if (upper[k] == '=')
                    bEquals = true;
            }
            nScriptStart = bEquals ? k : -1;
        }

        // Characters from limit up to, but not including, resumeAt are skipped.
        int resumeAt = kBuffer; // first position handled again after a cut
        int limit = kBuffer;
        if (m_bDropping) {
            // A piece with no closing tag is dropped whole, and dropping ends with the line's last
            // piece. With a closing tag, output resumes at the tag.
            if (nScriptEnd < 0) {
                if (bEndsLine)
                    m_bDropping = false;
                return;
            }
            m_bDropping = false;
            limit = 0;
            resumeAt = nScriptEnd;
        } else if (bBeginsLine && (nScriptStart >= 0 || bInScript == 1)) {
            const int cut = FindComment(upper, nScriptStart, nScriptEnd);
            if (cut >= 0) {
                in[cut] = '\n';
                limit = cut + 1;
                if (nScriptEnd >= 0)
                    resumeAt = nScriptEnd;
                else
                    m_bDropping = !bEndsLine;
            }
        }

        int j = 0;
        for (int i = 0; i < kBuffer && in[i] != '\0'; ++i) {
            if (i >= limit && i < resumeAt)
                continue;
            if (nScriptStart >= 0 && i > nScriptStart)
                bInScript = 1;
            // When both tests hold, this later one wins, so text from an end tag on is outside
            // even when it also follows a start.
            if (nScriptEnd >= 0 && i >= nScriptEnd)
                bInScript = 0;
            const char c = in[i];
            if (c == '\n') {
                if (bInScript == 0) {
                    out[j++] = ' ';
                } else {
                    // "a();\n" loses its line feed because the last output is ';'. A line with no
                    // output yet gives no line feed either.
                    const bool bNothingYet = j == 0 && !m_bLineWritten;
                    const char last = j > 0 ? out[j - 1] : m_cLast;
                    if (!bNothingYet && last != ';')
                        out[j++] = '\n';
                }
            } else if (c == '\t' || c == ' ') {
                if (!IsRedundantBlank(in, i, bInScript))
                    out[j++] = ' ';
            } else {
                out[j++] = c;
            }
        }
    }

    std::uint32_t m_nSkip;
    std::uint32_t m_nLine = 0;
    int bInScript = 0;
    bool m_bLineWritten = false;
    char m_cLast = 0;
    bool m_bDropping = false;
};

// Skip counts pieces of the first pass's output again. Only ' ' is tested because the first pass
// already turned tabs into blanks, and LANGUAGE plays no part here.
std::string SecondPass(const std::vector<Piece>& pieces, std::uint32_t skip)
{
    std::string result;
    std::uint32_t line = 0;
    int bInScript = 0;
    for (const Piece& piece : pieces) {
        char in[kBuffer] = {};
        char out[kBuffer] = {};
        std::memcpy(in, piece.m_strRaw.data(), piece.m_strRaw.size());
        ++line;
        if (line <= skip) {
            result += in;
            continue;
        }
        char upper[kBuffer] = {};
        MakeUpper(in, upper);
        const int nScriptStart = FindScriptStart(upper);
        const int nScriptEnd = FindScriptEnd(upper);
        int j = 0;
        for (int i = 0; i < kBuffer && in[i] != '\0'; ++i) {
            if (nScriptStart >= 0 && i > nScriptStart)
                bInScript = 1;
            if (nScriptEnd >= 0 && i >= nScriptEnd)
                bInScript = 0;
            if (in[i] == ' ' && IsRedundantBlank(in, i, bInScript))
                continue;
            out[j++] = in[i];
        }
        result += out;
    }
    return result;
}

} // namespace

std::string ReferenceMinify(const std::string& input, std::uint32_t skipLines)
{
    const std::size_t firstLf = input.find('\n');
    // Only the first line feed decides. A file without one, or one that starts with it, counts as
    // LF.
    const bool bCrLf = firstLf != std::string::npos && firstLf > 0 && input[firstLf - 1] == '\r';

    std::string text;
    for (std::size_t i = 0; i < input.size(); ++i) {
        // A return is dropped only when an LF directly follows it, so a lone return stays as an
        // ordinary character.
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n')
            continue;
        text += input[i];
    }

    const std::string first = FirstPassModel(skipLines).Run(ReadPieces(text));
    const std::string second = SecondPass(ReadPieces(first), skipLines);

    if (!bCrLf)
        return second;
    std::string result;
    for (char c : second) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}
