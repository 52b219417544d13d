#ifndef TERSIVA_ENGINE_LINEPIECEREADER_H
#define TERSIVA_ENGINE_LINEPIECEREADER_H

#include <cstddef>

/// Cuts a character stream into the line pieces that a line reader with a
/// 2048-byte buffer returns: a piece ends after a line feed (which it keeps)
/// or after 2047 characters, so a longer line arrives in several pieces.
///
/// With `bConvertCrLf` a carriage return directly followed by a line feed is
/// read as that line feed alone, and pieces count characters after that
/// conversion; a lone carriage return is an ordinary character. Every other
/// byte, zero and Ctrl+Z included, is passed on as it is.
class LinePieceReader {
public:
    static constexpr int kMaxPiece = 2047;
    /// Readable bytes after a piece's terminating zero.
    static constexpr int kSlack = 32;

    class Consumer {
    public:
        virtual ~Consumer() = default;
        /// `piece` holds `size` characters (1 to kMaxPiece) and a zero at
        /// piece[size]; the consumer may change its bytes. piece[-1] and the
        /// kSlack bytes after piece[size] may be read (see PlainRun). `bBeginsLine` is
        /// true when the piece starts the stream or follows a line feed.
        virtual void OnLinePiece(char* piece, int size, bool bBeginsLine) = 0;
    };

    LinePieceReader(Consumer& consumer, bool bConvertCrLf);
    LinePieceReader(const LinePieceReader&) = delete;
    LinePieceReader& operator=(const LinePieceReader&) = delete;

    void Feed(const char* data, std::size_t size);
    /// The same for data that stays readable for 16 bytes after its end.
    void FeedPadded(const char* data, std::size_t size);
    /// Hands on the last piece when the stream did not end with a line feed.
    void Finish();

    /// True once a line feed has been read.
    bool HasLineBreak() const { return m_nFirstBreak != kUnknown; }
    /// True when the first line feed read was preceded by a carriage return.
    bool IsFirstLineBreakCrLf() const { return m_nFirstBreak == kCrLf; }

private:
    enum { kUnknown, kLf, kCrLf };

    void Emit();
    template <bool bPadded>
    void FeedData(const char* data, std::size_t size);

    Consumer& m_consumer;
    bool m_bConvertCrLf;
    /// A full piece whose last character is a carriage return waits here
    /// until the next byte tells whether that return belongs to a line break.
    bool m_bHoldCr = false;
    bool m_bAtLineStart = true;
    int m_nFirstBreak = kUnknown;
    int m_nLength = 0;
    /// A guard byte (zero) before the piece, slack after it for wide loads.
    char m_buffer[16 + kMaxPiece + 1 + kSlack] = {};
    char* const m_piece = m_buffer + 16;
};

#endif
