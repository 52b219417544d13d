/*
 * Reads and writes the registry editor's export text, holding keys in a map indexed by the folded
 * path. Parse strips a UTF-8 byte-order mark or decodes UTF-16, splits the text into right-trimmed
 * lines and walks the header, the [key] sections and the value lines. It builds the tree in a
 * fresh RegistryFile and replaces *this only when every line parsed. Serialize walks the map in
 * folded order, so each key is written directly before the keys below it. FormatValue chooses the
 * quoted-string, dword or hex form for each value. Every lookup of a key or value name goes
 * through Fold, which makes the comparison case-blind for ASCII letters.
 */
#include "platform/RegistryFile.h"

#include "platform/RegistryTypes.h"

#include <cstdio>

namespace {

// Either header is accepted when reading; Serialize writes only this one.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00";
constexpr const char* kOldHeader = "REGEDIT4";
// The registry editor wraps hex data before this column; keeping to it makes
// our files look like its own.
constexpr std::size_t kHexLineWidth = 77;

// For example "A\B" folds to "a", '\x01', "b", which sorts before "ab", so the keys below "a"
// follow "a" directly.
char FoldChar(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    if (c == '\\')
        return '\x01';
    return c;
}

// Stripping '\r' lets files with CRLF line ends parse like files with LF line ends.
std::string TrimRight(const std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(0, end);
}

std::size_t SkipBlanks(const std::string& text, std::size_t pos)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    return pos;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// For example 0xE9 becomes the two bytes C3 A9: 0xC0|(0xE9>>6) and 0x80|(0xE9&0x3F).
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// An export made on another system is UTF-16 with a byte-order mark; our
/// texts are 8-bit, so it is read as UTF-8. False on a broken UTF-16 text.
bool DecodeUtf16Le(const std::string& bytes, std::string* out)
{
    // An odd byte count cannot be a whole number of 16-bit units.
    if (bytes.size() % 2 != 0)
        return false;
    out->clear();
    // Counting starts at 2 to skip the byte-order mark, which the caller has already checked.
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        std::uint32_t unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        // A high surrogate must be followed by a low one; D83D DE00 gives 0x10000 + (0x3D<<10) +
        // 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= bytes.size())
                return false;
            const std::uint32_t low =
                static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
        AppendUtf8(*out, unit);
    }
    return true;
}

/// Reads a quoted text starting at `pos` (on the opening quote), undoing the
/// format's two escapes \\ and \". Leaves `pos` after the closing quote.
bool ReadQuoted(const std::string& line, std::size_t& pos, std::string* text)
{
    text->clear();
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"')
            return true;
        // A backslash before any other character is kept literally, so "a\b" stays a\b, matching
        // Quote, which escapes only backslash and quote.
        if (c == '\\' && pos < line.size() && (line[pos] == '\\' || line[pos] == '"'))
            *text += line[pos++];
        else
            *text += c;
    }
    // The line ended before a closing quote.
    return false;
}

std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Accepts comma-separated two-digit hex pairs with blanks allowed around them, such as "de, ad"
// giving 0xDE 0xAD; a blank text gives zero bytes, while a single digit or a trailing comma fails.
bool ParseHexBytes(const std::string& text, std::string* data)
{
    data->clear();
    std::size_t pos = SkipBlanks(text, 0);
    if (pos == text.size())
        return true;
    for (;;) {
        pos = SkipBlanks(text, pos);
        if (pos + 2 > text.size())
            return false;
        const int high = HexDigit(text[pos]);
        const int low = HexDigit(text[pos + 1]);
        if (high < 0 || low < 0)
            return false;
        *data += static_cast<char>(high * 16 + low);
        pos = SkipBlanks(text, pos + 2);
        if (pos == text.size())
            return true;
        if (text[pos] != ',')
            return false;
        ++pos;
    }
}

/// A REG_SZ is written as a quoted text only when reading that text back
/// gives exactly the same bytes.
bool IsPlainString(const RegistryFile::Value& value)
{
    const std::string& data = value.m_data;
    // Parse appends one zero to every quoted string, so only data ending in exactly one zero, with
    // no zero, CR or LF inside, comes back unchanged; any other REG_SZ is written in hex form.
    if (value.m_nType != kRegSz || data.empty() || data.back() != '\0')
        return false;
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] == '\0' || data[i] == '\n' || data[i] == '\r')
            return false;
    }
    return true;
}

std::string FormatValue(const RegistryFile::Value& value)
{
    // An empty name is the default value, written as @.
    std::string line = value.m_strName.empty() ? "@=" : Quote(value.m_strName) + "=";
    if (IsPlainString(value))
        return line + Quote(value.m_data.substr(0, value.m_data.size() - 1)) + "\n";
    // Only exactly four bytes use the dword form; a REG_DWORD of another size falls through to
    // hex(N).
    if (value.m_nType == kRegDword && value.m_data.size() == 4) {
        std::uint32_t number = 0;
        // The bytes are little-endian: 78 56 34 12 become 0x12345678, written as dword:12345678.
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<unsigned char>(value.m_data[i]);
        // Sixteen bytes hold "dword:", eight digits, the newline and the terminator exactly.
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x\n", number);
        return line + digits;
    }
    char prefix[32];
    // REG_BINARY gets the bare "hex:" form; every other type is written as hex(N) with N in hex,
    // which Parse reads back in the same base.
    if (value.m_nType == kRegBinary)
        std::snprintf(prefix, sizeof prefix, "hex:");
    else
        std::snprintf(prefix, sizeof prefix, "hex(%x):", value.m_nType);
    line += prefix;
    std::string out;
    for (std::size_t i = 0; i < value.m_data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(value.m_data[i]));
        line += byte;
        if (i + 1 < value.m_data.size()) {
            line += ',';
            // A line breaks only after a comma, so no byte is split; the two-blank indent of the
            // next line is skipped again by ParseHexBytes.
            if (line.size() >= kHexLineWidth) {
                out += line + "\\\n";
                line = "  ";
            }
        }
    }
    // The last byte gets no comma, and an empty value leaves just the prefix, such as "hex:".
    return out + line + "\n";
}

} // namespace

std::string RegistryFile::Fold(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded)
        c = FoldChar(c);
    return folded;
}

bool RegistryFile::IsValidName(const std::string& name)
{
    // The three-character length is needed so that the NUL is part of the set; a plain literal
    // would end at it.
    return name.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

RegistryFile::Key* RegistryFile::FindKey(const std::string& path)
{
    // Lookup uses the folded path, so "HKEY_CURRENT_USER\Software" and
    // "hkey_current_user\SOFTWARE" find the same key.
    auto it = m_keys.find(Fold(path));
    return it == m_keys.end() ? nullptr : &it->second;
}

const RegistryFile::Key* RegistryFile::FindKey(const std::string& path) const
{
    auto it = m_keys.find(Fold(path));
    return it == m_keys.end() ? nullptr : &it->second;
}

bool RegistryFile::HasKey(const std::string& path) const
{
    return FindKey(path) != nullptr;
}

std::string RegistryFile::DisplayPath(const std::string& path) const
{
    const Key* key = FindKey(path);
    // A path with no key comes back unchanged.
    return key ? key->m_strPath : path;
}

bool RegistryFile::CreateKey(const std::string& path)
{
    if (path.empty() || !IsValidName(path))
        return false;
    // This first pass checks every part before anything is inserted, so a path with an empty part,
    // such as one with a doubled backslash or a trailing backslash, creates no ancestors.
    std::size_t start = 0;
    std::string display;
    for (;;) {
        const std::size_t end = path.find('\\', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty())
            return false;
        start = end + 1;
        if (end == std::string::npos)
            break;
    }
    start = 0;
    for (;;) {
        const std::size_t end = path.find('\\', start);
        const std::string prefix = path.substr(0, end);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Each prefix is inserted if it is missing. A new key's display path is its parent's
        // stored path plus this part, so with "HKCU\Software" present, "hkcu\SOFTWARE\New" becomes
        // "HKCU\Software\New".
        auto [it, inserted] = m_keys.try_emplace(Fold(prefix));
        if (inserted)
            it->second.m_strPath = display.empty() ? part : display + "\\" + part;
        display = it->second.m_strPath;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

void RegistryFile::DeleteKey(const std::string& path)
{
    const std::string folded = Fold(path);
    // Keys below the key sort directly after it and begin with its folded path plus '\x01'.
    // Deleting "a" therefore removes "a", "a\b" and "a\b\c" and stops at "ab". A missing key
    // removes nothing.
    auto it = m_keys.lower_bound(folded);
    while (it != m_keys.end()
           && (it->first == folded || it->first.compare(0, folded.size() + 1, folded + '\x01') == 0))
        it = m_keys.erase(it);
}

const RegistryFile::Value* RegistryFile::FindValue(const std::string& keyPath, const std::string& name) const
{
    const Key* key = FindKey(keyPath);
    if (!key)
        return nullptr;
    const std::string folded = Fold(name);
    for (const Value& value : key->m_values) {
        // Names are matched by a linear search over the key's values, ignoring case.
        if (Fold(value.m_strName) == folded)
            return &value;
    }
    return nullptr;
}

bool RegistryFile::SetValue(const std::string& keyPath, const std::string& name, std::uint32_t type, std::string data)
{
    // After CreateKey succeeds, the key exists, so FindKey below cannot return null.
    if (!IsValidName(name) || !CreateKey(keyPath))
        return false;
    Key* key = FindKey(keyPath);
    const std::string folded = Fold(name);
    for (Value& value : key->m_values) {
        // An existing value is overwritten in place, keeping its position and the capitals of its
        // name.
        if (Fold(value.m_strName) == folded) {
            value.m_nType = type;
            value.m_data = std::move(data);
            return true;
        }
    }
    // New values are appended, and Serialize writes them in this order.
    key->m_values.push_back(Value{name, type, std::move(data)});
    return true;
}

void RegistryFile::DeleteValue(const std::string& keyPath, const std::string& name)
{
    Key* key = FindKey(keyPath);
    if (!key)
        return;
    const std::string folded = Fold(name);
    // A missing key or value removes nothing.
    std::erase_if(key->m_values, [&](const Value& value) { return Fold(value.m_strName) == folded; });
}

bool RegistryFile::Parse(const std::string& input, std::string* error)
{
    std::string text;
    // The FF FE mark means UTF-16 little-endian, which is converted to UTF-8 before parsing.
    if (input.size() >= 2 && static_cast<unsigned char>(input[0]) == 0xFF && static_cast<unsigned char>(input[1]) == 0xFE) {
        if (!DecodeUtf16Le(input, &text)) {
            *error = "broken UTF-16 text";
            return false;
        }
    } else if (input.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = input.substr(3);
    } else {
        text = input;
    }

    std::vector<std::string> lines;
    // A last line without a newline is still kept; an empty text gives no lines, so the result is
    // an empty tree.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(TrimRight(text.substr(start, end - start)));
        start = end + 1;
    }

    // Building into a separate object leaves *this untouched on every failing return.
    RegistryFile result;
    bool bHeaderSeen = false;
    bool bInKey = false;  // false before the first section and inside a [-deleted] one
    std::string currentKey;
    auto fail = [&](std::size_t index, const char* reason) {
        *error = "line " + std::to_string(index + 1) + ": " + reason;
        return false;
    };

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t first = SkipBlanks(line, 0);
        // Blank lines and ';' comment lines are skipped everywhere, including before the header.
        if (first == line.size() || line[first] == ';')
            continue;
        if (!bHeaderSeen) {
            // The first line that is neither blank nor a comment must be one of the two headers;
            // leading blanks are allowed.
            if (line.substr(first) != kHeader && line.substr(first) != kOldHeader)
                return fail(i, "not a registry export");
            bHeaderSeen = true;
            continue;
        }
        if (line[first] == '[') {
            // The shortest valid section is three characters, as in "[x]", so "[]" is rejected.
            if (line.back() != ']' || line.size() - first < 3)
                return fail(i, "malformed key line");
            std::string path = line.substr(first + 1, line.size() - first - 2);
            // A "[-path]" section removes that key and every key below it from what has been read
            // so far; value lines after it are rejected until the next key section.
            if (path[0] == '-') {
                result.DeleteKey(path.substr(1));
                bInKey = false;
                continue;
            }
            if (!result.CreateKey(path))
                return fail(i, "malformed key path");
            currentKey = path;
            bInKey = true;
            continue;
        }
        if (line[first] != '"' && line[first] != '@')
            return fail(i, "unexpected text");
        if (!bInKey)
            return fail(i, "value outside a key");

        std::size_t pos = first;
        std::string name;
        if (line[pos] == '@') {
            ++pos;
        } else if (!ReadQuoted(line, pos, &name)) {
            return fail(i, "unterminated value name");
        }
        pos = SkipBlanks(line, pos);
        if (pos >= line.size() || line[pos] != '=')
            return fail(i, "missing '='");
        pos = SkipBlanks(line, pos + 1);
        const std::string rest = line.substr(pos);

        // "Name"=- removes the value from the current key.
        if (rest == "-") {
            result.DeleteValue(currentKey, name);
        } else if (!rest.empty() && rest[0] == '"') {
            std::size_t end = 0;
            std::string value;
            if (!ReadQuoted(rest, end, &value))
                return fail(i, "unterminated string");
            if (SkipBlanks(rest, end) != rest.size())
                return fail(i, "text after the string");
            // The stored form of a string includes its terminating zero, which FormatValue relies
            // on.
            value += '\0';
            result.SetValue(currentKey, name, kRegSz, std::move(value));
        } else if (rest.compare(0, 6, "dword:") == 0) {
            const std::string digits = rest.substr(6);
            // One to eight hex digits are allowed, so "dword:1" is the number 1.
            if (digits.empty() || digits.size() > 8)
                return fail(i, "malformed dword");
            std::uint32_t number = 0;
            for (char c : digits) {
                const int digit = HexDigit(c);
                if (digit < 0)
                    return fail(i, "malformed dword");
                number = number * 16 + static_cast<std::uint32_t>(digit);
            }
            std::string data(4, '\0');
            for (int b = 0; b < 4; ++b)
                data[b] = static_cast<char>((number >> (8 * b)) & 0xFF);
            result.SetValue(currentKey, name, kRegDword, std::move(data));
        } else if (rest.compare(0, 3, "hex") == 0) {
            std::uint32_t type = kRegBinary;
            std::size_t colon = 3;
            if (rest.size() > 3 && rest[3] == '(') {
                const std::size_t close = rest.find(')', 4);
                // close == 4 rejects an empty "hex()"; close > 12 rejects more than eight type
                // digits.
                if (close == std::string::npos || close == 4 || close > 12)
                    return fail(i, "malformed value type");
                type = 0;
                for (std::size_t k = 4; k < close; ++k) {
                    const int digit = HexDigit(rest[k]);
                    if (digit < 0)
                        return fail(i, "malformed value type");
                    type = type * 16 + static_cast<std::uint32_t>(digit);
                }
                colon = close + 1;
            }
            if (colon >= rest.size() || rest[colon] != ':')
                return fail(i, "malformed hex value");
            std::string bytes = rest.substr(colon + 1);
            const std::size_t startLine = i;
            // Long data continues on the next lines after a trailing backslash.
            while (!bytes.empty() && bytes.back() == '\\') {
                bytes.pop_back();
                if (++i >= lines.size())
                    return fail(startLine, "hex value ends with a continuation");
                // Lines are already trimmed on the right, and the leading blanks of the next line
                // are skipped by ParseHexBytes.
                bytes += lines[i];
            }
            std::string data;
            if (!ParseHexBytes(bytes, &data))
                return fail(startLine, "malformed hex bytes");
            result.SetValue(currentKey, name, type, std::move(data));
        } else {
            return fail(i, "unknown value form");
        }
    }
    *this = std::move(result);
    return true;
}

std::string RegistryFile::Serialize() const
{
    // The output is the header, then one blank line, then each key's section followed by a blank
    // line.
    std::string out = std::string(kHeader) + "\n\n";
    // Folded order puts each key before the keys below it, as Parse needs to recreate the tree.
    for (const auto& [folded, key] : m_keys) {
        out += "[" + key.m_strPath + "]\n";
        for (const Value& value : key.m_values)
            out += FormatValue(value);
        out += "\n";
    }
    return out;
}
