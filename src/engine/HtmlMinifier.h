#ifndef TERSIVA_ENGINE_HTMLMINIFIER_H
#define TERSIVA_ENGINE_HTMLMINIFIER_H

#include <cstddef>
#include <cstdint>
#include <string>

/// Where the minifier's output goes. Returning false stops further writes;
/// the caller learns of it through HtmlMinifier::Failed().
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(const char* data, std::size_t size) = 0;
};

/// Minifies one HTML file, both passes streamed into each other: feed the
/// file's raw bytes in chunks of any size, then call Finish(). The output is
/// byte for byte what the two line-by-line passes give, with line breaks
/// written as CR LF when the input's first line break is CR LF, else as LF.
/// Memory stays bounded whatever the input (fixed line-piece buffers), with
/// one exception: a script comment cut in a first line longer than 2047
/// characters gives a line feed before the source's first line break has
/// been read, and the output from there is held in memory until that line
/// break arrives. A caller that can know the style in advance (for example by
/// looking for the file's first line feed when its first block holds none)
/// passes it with SetFirstLineBreakCrLf and nothing is held.
class HtmlMinifier {
public:
    HtmlMinifier(std::uint32_t skipLines, ByteSink& output);
    ~HtmlMinifier();
    HtmlMinifier(const HtmlMinifier&) = delete;
    HtmlMinifier& operator=(const HtmlMinifier&) = delete;

    /// Optional, before the first Feed: whether the source's first line break
    /// is CR LF. What the caller says here holds over what the input shows.
    void SetFirstLineBreakCrLf(bool bCrLf);

    void Feed(const char* data, std::size_t size);
    void Finish();
    /// True when the sink refused a write.
    bool Failed() const;

    /// Convenience for tests and the fuzzer: the whole result for `input`.
    static std::string MinifyString(const std::string& input, std::uint32_t skipLines);

private:
    class Impl;
    Impl* m_pImpl;
};

#endif
