#ifndef TERSIVA_ENGINE_LINEBREAKWRITER_H
#define TERSIVA_ENGINE_LINEBREAKWRITER_H

#include <cstddef>
#include <string>

class ByteSink;

/// The last stage of the minifier: writes each line feed as the source file
/// wrote its first line break (CR LF or LF), in large blocks to the sink.
///
/// Until that first line break has been read, output that holds a line feed
/// is held back. Only a script comment cut in a first line longer than one
/// piece can produce such output, so in practice this holds a few bytes.
class LineBreakWriter {
public:
    explicit LineBreakWriter(ByteSink& sink);

    void Write(const char* data, std::size_t size);
    bool IsStyleKnown() const { return m_nStyle != kUnknown; }
    /// Fixes the line break style and writes what was held back.
    void SetCrLf(bool bCrLf);
    /// Writes everything out; without a known style line feeds stay LF.
    void Finish();
    bool Failed() const { return m_bFailed; }

private:
    enum { kUnknown, kLf, kCrLf };
    static constexpr std::size_t kBufferSize = 64 * 1024;

    void Put(const char* data, std::size_t size);
    void PutConverted(const char* data, std::size_t size);
    void Flush();

    ByteSink& m_sink;
    int m_nStyle = kUnknown;
    bool m_bFailed = false;
    std::size_t m_nUsed = 0;
    std::string m_strHeld;
    char m_buffer[kBufferSize];
};

#endif
