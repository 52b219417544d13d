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
};

#endif
