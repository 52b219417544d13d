#ifndef TERSIVA_ENGINE_BYTESCAN_H
#define TERSIVA_ENGINE_BYTESCAN_H

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>

/// Inline search for one byte. HTML lines are short, and the library's
/// memchr costs more in call overhead than in searching for them; this one
/// is inlined and reads nothing outside [p, end).
class ByteScan {
public:
    static const char* Find(const char* p, const char* end, char c)
    {
#if defined(__SSE2__)
        const __m128i needle = _mm_set1_epi8(c);
        for (; end - p >= 16; p += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, needle)));
            if (mask != 0)
                return p + __builtin_ctz(mask);
        }
#endif
        for (; p < end; ++p) {
            if (*p == c)
                return p;
        }
        return nullptr;
    }

    /// The first position from `p` on (below `end`) that holds neither a blank
    /// nor, with `bTabs`, a tab; `end` when there is none. Padded as FindPadded.
    template <bool bTabs>
    static const char* SkipBlanksPadded(const char* p, const char* end)
    {
#if defined(__SSE2__)
        const __m128i blank = _mm_set1_epi8(' ');
        const __m128i tab = _mm_set1_epi8('\t');
        for (; p < end; p += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i space = _mm_cmpeq_epi8(x, blank);
            if (bTabs)
                space = _mm_or_si128(space, _mm_cmpeq_epi8(x, tab));
            const unsigned mask = ~static_cast<unsigned>(_mm_movemask_epi8(space)) & 0xFFFFu;
            if (mask != 0) {
                const char* found = p + __builtin_ctz(mask);
                return found < end ? found : end;
            }
        }
        return end;
#else
        while (p < end && (*p == ' ' || (bTabs && *p == '\t')))
            ++p;
        return p;
#endif
    }

    /// The same for text that stays readable for 15 bytes after `end` (the
    /// line-piece buffers): no byte-by-byte tail, which matters for short lines.
    static const char* FindPadded(const char* p, const char* end, char c)
    {
        return FindPaddedAs<false>(p, end, c);
    }

    /// The first position from `p` on (below `end`) that holds the lower-case
    /// ASCII letter `lower` or its upper-case form; nullptr when there is
    /// none. Padded as FindPadded.
    static const char* FindLetterPadded(const char* p, const char* end, char lower)
    {
        return FindPaddedAs<true>(p, end, lower);
    }

private:
    /// With `bAnyCase` bit 0x20 of every byte is set before comparing, which
    /// folds an ASCII letter to lower case (and no other byte onto one).
    template <bool bAnyCase>
    static const char* FindPaddedAs(const char* p, const char* end, char c)
    {
#if defined(__SSE2__)
        const __m128i needle = _mm_set1_epi8(c);
        const __m128i caseBit = _mm_set1_epi8(0x20);
        for (; p < end; p += 16) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (bAnyCase)
                x = _mm_or_si128(x, caseBit);
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, needle)));
            if (mask != 0) {
                const char* found = p + __builtin_ctz(mask);
                return found < end ? found : nullptr;
            }
        }
        return nullptr;
#else
        for (; p < end; ++p) {
            if ((bAnyCase ? (*p | 0x20) : *p) == c)
                return p;
        }
        return nullptr;
#endif
    }
};

#endif
