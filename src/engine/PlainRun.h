#ifndef TERSIVA_ENGINE_PLAINRUN_H
#define TERSIVA_ENGINE_PLAINRUN_H

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// The hot loop of both passes: copies the characters that no rule changes,
/// sixteen at a time where the processor allows, and stops at the first one
/// that needs a rule. A lone blank between two other characters is plain
/// when the rules keep it for sure: in script mode (no blank beside it) and
/// in HTML mode unless it stands between ">" and "<".
///
/// `line` must be readable from line[-1] to line[to + 16] (the piece buffers
/// keep a guard byte before and slack after the piece) and `out` must have
/// 16 bytes of slack.
class PlainRun {
public:
    /// Copies from line[i] up to the first position below `to` that needs a
    /// rule, advances `out`, and returns that position (or `to`). In the first
    /// pass tabs and line feeds need rules too; in the second only blanks.
    template <bool bFirstPass>
    static int Copy(const char* line, int i, int to, int mode, char*& out)
    {
#if defined(__SSE2__)
        return mode == 0 ? CopySse<bFirstPass, true>(line, i, to, out) : CopySse<bFirstPass, false>(line, i, to, out);
#else
        return mode == 0 ? CopyScalar<bFirstPass, true>(line, i, to, out) : CopyScalar<bFirstPass, false>(line, i, to, out);
#endif
    }

    /// The same one character at a time, for processors without SSE2.
    template <bool bFirstPass, bool bHtml>
    static int CopyScalar(const char* line, int i, int to, char*& out)
    {
        char* o = out;
        for (; i < to; ++i) {
            const char c = line[i];
            if (bFirstPass && (c == '\t' || c == '\n'))
                break;
            if (c == ' ') {
                auto IsHtmlSpace = [](char s) { return s == ' ' || s == '\t' || s == '\n'; };
                const char before = line[i - 1];
                const char after = line[i + 1];
                const bool bPlain = bHtml
                    ? !IsHtmlSpace(before) && !IsHtmlSpace(after) && !(before == '>' && after == '<')
                    : before != ' ' && after != ' ';
                if (!bPlain)
                    break;
            }
            *o++ = c;
        }
        out = o;
        return i;
    }

private:
#if defined(__SSE2__)
    template <bool bFirstPass, bool bHtml>
    static int CopySse(const char* line, int i, int to, char*& out)
    {
        const __m128i blank = _mm_set1_epi8(' ');
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i gt = _mm_set1_epi8('>');
        const __m128i lt = _mm_set1_epi8('<');
        char* o = out;
        while (i < to) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i - 1));
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i + 1));
            const __m128i isBlank = _mm_cmpeq_epi8(x, blank);
            __m128i notPlain;
            if (bHtml) {
                const __m128i spaceBefore = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(before, blank), _mm_cmpeq_epi8(before, tab)),
                                                         _mm_cmpeq_epi8(before, lf));
                const __m128i spaceAfter = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(after, blank), _mm_cmpeq_epi8(after, tab)),
                                                        _mm_cmpeq_epi8(after, lf));
                const __m128i betweenTags = _mm_and_si128(_mm_cmpeq_epi8(before, gt), _mm_cmpeq_epi8(after, lt));
                notPlain = _mm_or_si128(_mm_or_si128(spaceBefore, spaceAfter), betweenTags);
            } else {
                notPlain = _mm_or_si128(_mm_cmpeq_epi8(before, blank), _mm_cmpeq_epi8(after, blank));
            }
            __m128i stop = _mm_and_si128(isBlank, notPlain);
            if (bFirstPass)
                stop = _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi8(x, tab), _mm_cmpeq_epi8(x, lf)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), x);
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
            int k = mask != 0 ? __builtin_ctz(mask) : 16;
            if (k > to - i)
                k = to - i;
            o += k;
            i += k;
            if (k < 16)
                break;
        }
        out = o;
        return i;
    }
#endif
};

#endif
