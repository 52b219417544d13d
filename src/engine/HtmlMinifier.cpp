#include "engine/HtmlMinifier.h"

#include "engine/CompactBlanks.h"
#include "engine/FirstPass.h"
#include "engine/LineBreakWriter.h"
#include "engine/LinePieceReader.h"
#include "engine/StringSink.h"

#include <cstring>

/// The stages in the order the bytes flow: source pieces, first pass,
/// second pass, line break writer, sink. Every stage works on fixed buffers.
class HtmlMinifier::Impl : public LinePieceReader::Consumer {
public:
    Impl(std::uint32_t skipLines, ByteSink& output)
        : m_writer(output)
        , m_second(skipLines, m_writer)
        , m_first(skipLines, m_second)
        , m_reader(*this, true)
    {
    }

    void OnLinePiece(char* piece, int size, bool bBeginsLine) override
    {
        // The reader has seen a piece's line feed before it hands the piece
        // on, so the style is known before that line break is written.
        if (!m_writer.IsStyleKnown() && m_reader.HasLineBreak())
            m_writer.SetCrLf(m_reader.IsFirstLineBreakCrLf());
        m_first.ProcessPiece(piece, size, bBeginsLine);
    }

    LineBreakWriter m_writer;
    CompactBlanks m_second;
    FirstPass m_first;
    LinePieceReader m_reader;
    bool m_bFinished = false;
    bool m_bZeroSeen = false;
};

HtmlMinifier::HtmlMinifier(std::uint32_t skipLines, ByteSink& output)
    : m_pImpl(new Impl(skipLines, output))
{
}

HtmlMinifier::~HtmlMinifier()
{
    delete m_pImpl;
}

void HtmlMinifier::SetFirstLineBreakCrLf(bool bCrLf)
{
    m_pImpl->m_writer.SetCrLf(bCrLf);
}

void HtmlMinifier::Feed(const char* data, std::size_t size)
{
    if (m_pImpl->m_bFinished || m_pImpl->m_writer.Failed())
        return;
    // One fast search per chunk spares the first pass a search per piece.
    if (!m_pImpl->m_bZeroSeen && std::memchr(data, '\0', size) != nullptr) {
        m_pImpl->m_bZeroSeen = true;
        m_pImpl->m_first.NoteZeroByte();
    }
    m_pImpl->m_reader.Feed(data, size);
}

void HtmlMinifier::Finish()
{
    if (m_pImpl->m_bFinished)
        return;
    m_pImpl->m_bFinished = true;
    m_pImpl->m_reader.Finish();
    m_pImpl->m_second.Finish();
    m_pImpl->m_writer.Finish();
}

bool HtmlMinifier::Failed() const
{
    return m_pImpl->m_writer.Failed();
}

std::string HtmlMinifier::MinifyString(const std::string& input, std::uint32_t skipLines)
{
    StringSink sink;
    HtmlMinifier minifier(skipLines, sink);
    minifier.Feed(input.data(), input.size());
    minifier.Finish();
    return std::move(sink.m_strText);
}
