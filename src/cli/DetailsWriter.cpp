/*
 * Turns a run's records into text on a stream in one of three shapes. Write picks the shape: "csv"
 * and "json" choose their writers, and any other string, the empty one included, gets the table.
 * Each writer reads a record's six texts through TextsOf, in the same column order as kTitles. The
 * table pads columns by character count after replacing control characters. CSV keeps every byte
 * and quotes only the fields that need it. JSON escapes per UTF-8 sequence and replaces invalid
 * bytes.
 */
#include "cli/DetailsWriter.h"

#include <array>
#include <cstdio>
#include <ostream>
#include <vector>

namespace {

// kTitles, Row, TextsOf and the key list in WriteJson all follow this count and this column order,
// so a new column means changing all four together.
constexpr std::size_t kColumns = 6;
using Row = std::array<std::string, kColumns>;

const Row kTitles = {"Filename", "Path", "Size before (KB)", "Size After (KB)", "Comp. Ratio (%)", "Error"};

Row TextsOf(const FileStatistic& record)
{
    return {record.GetFileName(),      record.GetFolder(),    record.GetSizeBeforeText(),
            record.GetSizeAfterText(), record.GetRatioText(), record.GetError()};
}

/// Length of a valid UTF-8 sequence starting at `text[i]`, or 0.
std::size_t Utf8Length(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    unsigned minimum;
    unsigned codePoint;
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they can only start overlong forms. For "é" as C3 A9: the
    // lead is C3, so length is 2, minimum is 0x80 and codePoint is 0x03. The next byte gives (0x03
    // << 6) | 0x29 = 0xE9, which is at least 0x80, so the result is 2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text counts as invalid, so no read goes past the
    // string.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, which is below 0x800), values above U+10FFFF
    // and UTF-16 surrogates.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

/// Control characters shown as "?", so that a name cannot break a row.
std::string Printable(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above are kept, so UTF-8 names stay readable; only ASCII controls and
        // DEL change.
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
    }
    return result;
}

/// Columns a text takes on a terminal: one per character, not per byte.
std::size_t Width(const std::string& text)
{
    std::size_t width = 0;
    for (const char c : text) {
        // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "é" (2 bytes) is 1
        // column. A wide character also counts as 1.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++width;
    }
    return width;
}

std::string CsvField(const std::string& text)
{
    // Quotes only a field that holds a comma, a quote, CR or LF. Inner quotes are doubled, so a"b
    // becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"')
            result += '"';
        result += c;
    }
    return result + '"';
}

std::string JsonString(const std::string& text)
{
    std::string result = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8Length(text, i);
        // Each invalid byte gets its own U+FFFD, and the scan moves on by one byte to retry from
        // there.
        if (length == 0) {
            result += "\\ufffd";
            ++i;
            continue;
        }
        // Quote and backslash are single bytes, so length is 1 here and only that byte gets the
        // backslash.
        if (byte == '"' || byte == '\\') {
            result += '\\';
            result += text[i];
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            result += escaped;
        } else {
            // Copies a whole valid multi-byte sequence unchanged.
            result.append(text, i, length);
        }
        i += length;
    }
    return result + '"';
}

} // namespace

void DetailsWriter::WriteTable(const FileStatisticList& records, std::ostream& out)
{
    std::vector<Row> rows;
    rows.reserve(records.size() + 1);
    // The title row goes first so that the column widths also cover the titles.
    rows.push_back(kTitles);
    for (const FileStatistic& record : records) {
        Row row = TextsOf(record);
        for (std::string& cell : row)
            cell = Printable(cell);
        rows.push_back(std::move(row));
    }
    std::array<std::size_t, kColumns> widths{};
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], Width(row[c]));
    }
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::string padding(widths[c] - Width(row[c]), ' ');
            // Numbers line up on the right, as in the details list's ratio column.
            const bool right = c >= 2 && c <= 4;
            // Columns 2 to 4 (the sizes and the ratio) are padded on the left. The last column
            // gets no right padding.
            line += right ? padding + row[c] : row[c] + (c + 1 < kColumns ? padding : std::string());
            if (c + 1 < kColumns)
                line += "  ";
        }
        // Removes the blanks left at the end of a row, for example the "  " separator before an
        // empty Error cell.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    }
}

void DetailsWriter::WriteCsv(const FileStatisticList& records, std::ostream& out)
{
    const auto writeRow = [&](const Row& row) {
        for (std::size_t c = 0; c < kColumns; ++c)
            out << (c ? "," : "") << CsvField(row[c]);
        out << '\n';
    };
    // Unlike the table, CSV writes cells without Printable, so control characters in names reach
    // the output inside quotes.
    writeRow(kTitles);
    for (const FileStatistic& record : records)
        writeRow(TextsOf(record));
}

void DetailsWriter::WriteJson(const FileStatisticList& records, std::ostream& out)
{
    // JSON writes no title row; every value, sizes included, is the record's text, so every value
    // is a JSON string.
    static constexpr const char* kKeys[kColumns] = {"fileName", "folder", "sizeBeforeKB",
                                                    "sizeAfterKB", "ratio", "error"};
    out << '[';
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Row row = TextsOf(records[r]);
        out << (r ? ",\n " : "\n ") << '{';
        for (std::size_t c = 0; c < kColumns; ++c)
            out << (c ? ", " : "") << '"' << kKeys[c] << "\": " << JsonString(row[c]);
        out << '}';
    }
    // An empty list prints "[]"; otherwise the closing bracket goes on its own line.
    out << (records.empty() ? "]\n" : "\n]\n");
}

void DetailsWriter::Write(const std::string& format, const FileStatisticList& records, std::ostream& out)
{
    if (format == "csv")
        WriteCsv(records, out);
    else if (format == "json")
        WriteJson(records, out);
    else
        WriteTable(records, out);
}
