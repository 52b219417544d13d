// Any bytes, any skip count, any chunking: the minifier must not crash, leak
// or hit undefined behaviour; its output must not depend on how the input is
// chunked, must equal the line-by-line model's, and must never be longer than
// the input except for the carriage returns added before line feeds in a
// file whose first line break is CR LF.
#include "ReferenceMinifier.h"

#include "engine/HtmlMinifier.h"
#include "engine/StringSink.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/// Byte 0 chooses the skip count (small counts most of the time, sometimes
/// the extremes), byte 1 the chunk size; the rest is the file.
std::uint32_t SkipFromByte(std::uint8_t b)
{
    switch (b) {
    case 255: return UINT32_MAX;
    case 254: return 100000;
    case 253: return 0x80000000u;
    default: return b % 8;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint32_t skip = SkipFromByte(data[0]);
    const std::size_t chunk = 1 + data[1] * 37u;
    const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::string whole = HtmlMinifier::MinifyString(input, skip);

    StringSink sink;
    {
        HtmlMinifier minifier(skip, sink);
        for (std::size_t i = 0; i < input.size(); i += chunk)
            minifier.Feed(input.data() + i, std::min(chunk, input.size() - i));
        minifier.Finish();
        if (minifier.Failed())
            std::abort();
    }
    if (sink.m_strText != whole)
        std::abort();

    const std::size_t firstLf = input.find('\n');
    const bool bCrLf = firstLf != std::string::npos && firstLf > 0 && input[firstLf - 1] == '\r';
    const std::size_t lineFeeds = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n'));
    if (whole.size() > input.size() + (bCrLf ? lineFeeds : 0))
        std::abort();

    if (input.size() <= 20000 && ReferenceMinify(input, skip) != whole)
        std::abort();
    return 0;
}
