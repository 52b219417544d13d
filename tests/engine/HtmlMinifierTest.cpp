/*
 * Tests HtmlMinifier against hand-written expected outputs. CheckCases runs every case through
 * MinifyString and through ReferenceMinify, so the streamed minifier and the line-by-line model
 * must agree on each one. The cases cover blanks in markup, line-break style, script blocks,
 * comment cuts, lines longer than one 2047-character piece, chunked feeding and a sink that
 * refuses writes. The streaming tests drive the minifier by hand: construct it with a skip count
 * and a sink, Feed any number of chunks, call Finish, then read Failed and the sink's text.
 */
#include "engine/HtmlMinifier.h"
#include "engine/StringSink.h"

#include "ReferenceMinifier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// m_nSkip is the number of leading lines copied unchanged before the rules apply.
struct MinifyCase {
    std::string m_strName;
    std::string m_strInput;
    std::uint32_t m_nSkip;
    std::string m_strExpected;
};

std::string Repeat(char c, std::size_t n)
{
    return std::string(n, c);
}

/// Both the streamed minifier and the literal model must give `expected`.
void CheckCases(const std::vector<MinifyCase>& cases)
{
    for (const MinifyCase& c : cases) {
        SCOPED_TRACE(c.m_strName);
        EXPECT_EQ(HtmlMinifier::MinifyString(c.m_strInput, c.m_nSkip), c.m_strExpected);
        EXPECT_EQ(ReferenceMinify(c.m_strInput, c.m_nSkip), c.m_strExpected);
    }
}

TEST(HtmlMinifierTest, MarkupOutsideScripts)
{
    using namespace std::string_literals;
    // Outside scripts, a line feed becomes one blank and blanks between ">" and "<" are dropped. A
    // zero byte ends the content of its piece: in "ab\0cd\nef\n", "cd" and its line feed are lost,
    // giving "abef ". UINT32_MAX skips every line, so the input passes through untouched.
    CheckCases({
        {"empty file", "", 0, ""},
        {"blanks between tags on one line go, the line break becomes a blank", "<a>  <b>\n", 0, "<a><b> "},
        {"indentation between tags goes in the second pass", "<a>\n   <b>\n", 0, "<a><b> "},
        {"indentation after a word stays", "a\n   <b>\n", 0, "a    <b> "},
        {"text keeps its blanks", "a   b\n", 0, "a   b "},
        {"tabs", "a\tb\n<p>\t<b>\n", 0, "a b <p><b> "},
        {"last line without line break", "<p>x</p>", 0, "<p>x</p>"},
        {"last line with line break", "<p>x</p>\n", 0, "<p>x</p> "},
        {"skipped lines stay as they are", "  x\n\ty\n<p>  <b>\nz\n", 2, "  x\n\ty\n<p><b> z "},
        {"skip count of all ones copies everything", "<a>  <b>\n\tx\n", UINT32_MAX, "<a>  <b>\n\tx\n"},
        {"zero byte ends the piece's content", "ab\0cd\nef\n"s, 0, "abef "},
        {"zero byte in a skipped line", "ab\0cd\nef\n"s, 1, "abef "},
        {"Ctrl+Z is ordinary", "a\x1a b\n", 0, "a\x1a b "},
        {"lone carriage return is ordinary", "a\rb\n", 0, "a\rb "},
    });
}

TEST(HtmlMinifierTest, LineBreakStyleFollowsTheFirstLineBreak)
{
    // A skip of 5 copies every line here, yet the output breaks still follow the first line break.
    // The model strips each CR that sits before an LF, then puts a CR before every LF if the first
    // break was CR LF. In "x\r\r\n" only the second return is stripped, so the first one survives
    // as an ordinary character.
    CheckCases({
        {"LF file keeps LF", "a\nb\n", 5, "a\nb\n"},
        {"CR LF file keeps CR LF", "a\r\nb\r\n", 5, "a\r\nb\r\n"},
        {"first LF decides for the rest", "a\nb\r\n", 5, "a\nb\n"},
        {"first CR LF decides for the rest", "a\r\nb\n", 5, "a\r\nb\r\n"},
        {"a return before a CR LF reaches the second pass", "<script>\r\nx\r\r\n", 0, "<script>\r\nx\r\r\n"},
        {"CR LF joined outside scripts", "<a>\r\n  <b>\r\n", 0, "<a><b> "},
    });
}

TEST(HtmlMinifierTest, ScriptBlocks)
{
    // Script blocks start after a "<script" tag's ">". If LANGUAGE also appears, the first pass
    // starts the block at the first ">" after it, but only when an "=" lies between them, and
    // otherwise not at all. So in "<p language=x>" the block starts after the p tag's ">", and "a
    // b" there loses blanks under the script rule. Inside a block, a line feed stays unless the
    // line has no output yet or its last output character is ';'.
    CheckCases({
        {"LANGUAGE with a value starts a block",
         "<SCRIPT LANGUAGE=\"JavaScript\">\nvar a;\n</SCRIPT>\n", 0,
         "<SCRIPT LANGUAGE=\"JavaScript\">\nvar a;</SCRIPT> "},
        {"bare tag starts a block", "<script>\nvar a = 1\n</script>\n", 0, "<script>\nvar a = 1\n</script> "},
        {"LANGUAGE without value: no block in the first pass, one in the second",
         "<script language>\nvar   a\n</script>\n", 0, "<script language> var a </script> "},
        {"earlier tag's LANGUAGE value starts the block there", "<p language=x>a   b<script>\n</script>\n", 0,
         "<p language=x>a b<script>\n</script> "},
        {"line breaks after ';', empty and blank lines go",
         "<script>\na();\nb()}\n\n   \n</script>\n", 0, "<script>\na();b()}\n</script> "},
        {"long runs go, two blanks stay", "<script>\nx   =  1;   y\n</script>\n", 0, "<script>\nx=  1;y\n</script> "},
        {"blanks between quotes stay", "<script>\na='   ';\n</script>\n", 0, "<script>\na='   ';</script> "},
        {"comment-only line disappears", "<script>\n// note\nx\n</script>\n", 0, "<script>\nx\n</script> "},
        {"line with --> is not cut", "<script>\n// -->\n</script>\n", 0, "<script>\n// -->\n</script> "},
        {"end before start ends the line outside", "<script>\nx\n</script><script>\ny\n", 0,
         "<script>\nx\n</script><script> y "},
        {"block inside skipped lines sets nothing", "<script>\n a   b\n", 1, "<script>\n a   b "},
        {"tabs in a block", "<script>\na\t\t\tb\n</script>\n", 0, "<script>\na b\n</script> "},
    });
}

TEST(HtmlMinifierTest, BlankRunsNeverGlueTokens)
{
    CheckCases({
        {"identifiers", "<script>\nreturn   x;\n</script>\n", 0, "<script>\nreturn x;</script> "},
        {"blank tab blank run", "<script>\nreturn \t  x;\n</script>\n", 0, "<script>\nreturn x;</script> "},
        {"plus plus", "<script>\ni +   +j\n</script>\n", 0, "<script>\ni + +j\n</script> "},
        {"operators without a token", "<script>\nif (a)   {\n</script>\n", 0, "<script>\nif (a){\n</script> "},
        {"indentation and line ends go whole", "<script>\n    x   \n</script>\n", 0, "<script>\nx\n</script> "},
    });
}

TEST(HtmlMinifierTest, CommentsOnlyInScriptCodeOutsideStrings)
{
    // A "//" is cut only when it lies after the script tag's ">", before "</script" and outside
    // quotes, and text from the closing tag on is kept. The cut turns into a line feed, which
    // follows the usual rule: it is dropped after ';' and kept after "x=1 ".
    CheckCases({
        {"one-line script keeps its closing tag", "<script>x=1;// c</script>\n<p>\n", 0, "<script>x=1;</script><p> "},
        {"link before the opening tag", "<a href=http://x.org><script>\nx\n</script>\n", 0,
         "<a href=http://x.org><script>\nx\n</script> "},
        {"URL in a later string", "<script>\nx=\"a\";y=\"http://b\";\n</script>\n", 0,
         "<script>\nx=\"a\";y=\"http://b\";</script> "},
        {"comment after a string", "<script>\nu=\"http://a\";// c\n</script>\n", 0,
         "<script>\nu=\"http://a\";</script> "},
        {"comment after a blank keeps the line break", "<script>\nx=1 // c\ny\n</script>\n", 0,
         "<script>\nx=1 \ny\n</script> "},
        {"slashes after the closing tag", "<script>x</script><a href=//y>\n", 0, "<script>x</script><a href=//y> "},
    });
}

TEST(HtmlMinifierTest, LongLinesAreReadInPieces)
{
    // A line is read in pieces of at most 2047 characters. Lengths of 2046 to 2048, with LF and
    // with CR LF, put the line feed on either side of a piece boundary.
    const std::string block = "<script>\n";
    const std::string close = "</script>\n";
    std::vector<MinifyCase> cases;
    for (std::size_t n : {2046u, 2047u, 2048u}) {
        const std::string line = Repeat('x', n);
        cases.push_back({"script line of " + std::to_string(n), block + line + "\n" + close, 0,
                         block + line + "\n</script> "});
        cases.push_back({"CR LF script line of " + std::to_string(n), "<script>\r\n" + line + "\r\n</script>\r\n", 0,
                         "<script>\r\n" + line + "\r\n</script> "});
        cases.push_back({"markup line of " + std::to_string(n), line + "\n", 0, line + " "});
    }
    // Here the first piece ends with ';' after 2047 characters, so the next piece is a lone line
    // feed. It is dropped because the last character written on the line was ';'.
    cases.push_back({"line feed alone after 2047 characters ending in ';'",
                     block + Repeat('x', 2046) + ";\n" + close, 0, block + Repeat('x', 2046) + ";</script> "});
    // A blank at the end of the first pass's piece has no neighbour; the second
    // pass reads the joined text in other pieces and drops it.
    const std::string middle = "<b>" + Repeat('x', 2042) + "> <i>\n";
    cases.push_back({"blank at a piece end stays in the first pass", middle, 0, "<b>" + Repeat('x', 2042) + "> <i> "});
    // In middle, the blank sits at index 2046, the last slot of its piece. The "<p>\n" line adds
    // four characters in front of it, so in the second pass it has "<" as its neighbour.
    cases.push_back({"the second pass drops it", "<p>\n" + middle, 0, "<p><b>" + Repeat('x', 2042) + "><i> "});
    // The pieces of a long line are one line for the comment rules.
    cases.push_back({"comment cut drops the line's further pieces",
                     block + "x;// " + Repeat('c', 3000) + "\ny\n" + close, 0, block + "x;y\n</script> "});
    // While a cut line is being dropped, a closing tag in a later piece ends the dropping, and
    // text resumes at the tag.
    cases.push_back({"closing tag in a later piece ends the comment",
                     block + "x;// " + Repeat('c', 3000) + "</script><p>  </p>\n", 0, block + "x;</script><p></p> "});
    const std::string url = "u='" + Repeat('h', 2044) + "//x';\n";
    // "u='" plus 2044 h fills the first piece, so the "//" starts a continuation piece. Cuts are
    // only searched in pieces that begin a line.
    cases.push_back({"a piece that continues a line is never cut", block + url + close, 0,
                     block + "u='" + Repeat('h', 2044) + "//x';</script> "});
    CheckCases(cases);
}

TEST(HtmlMinifierTest, FirstLineLongerThanAPieceWithCommentAndCrLf)
{
    // The comment's line feed is produced before the file's first line break
    // has been read; it must still come out as CR LF.
    const std::string input = "<script>x;y // " + Repeat('c', 3000) + "</script>a\r\nb\r\n";
    // "x;y " is cut at the comment, the held line break comes out as CR LF, and "a" and "b" each
    // end in a blank.
    const std::string expected = "<script>x;y \r\n</script>a b ";
    CheckCases({{"held line break", input, 0, expected}});

    // Told in advance, the minifier writes through; the caller's word holds.
    for (bool bCrLf : {true, false}) {
        SCOPED_TRACE(bCrLf);
        StringSink sink;
        HtmlMinifier minifier(0, sink);
        minifier.SetFirstLineBreakCrLf(bCrLf);
        minifier.Feed(input.data(), input.size());
        minifier.Finish();
        EXPECT_EQ(sink.m_strText, bCrLf ? expected : "<script>x;y \n</script>a b ");
    }
}

// Counts every Write call. Once more than m_nRefuseAfter calls have been made (when it is not
// negative), it returns false and keeps nothing from that call.
class CollectingSink : public ByteSink {
public:
    bool Write(const char* data, std::size_t size) override
    {
        ++m_nWrites;
        if (m_nRefuseAfter >= 0 && m_nWrites > m_nRefuseAfter)
            return false;
        m_strText.append(data, size);
        return true;
    }
    int m_nRefuseAfter = -1;
    int m_nWrites = 0;
    std::string m_strText;
};

TEST(HtmlMinifierTest, ChunkSizeDoesNotChangeTheResult)
{
    // Mixes CR LF, a return before a CR LF, a 2046-character line, a 5000-character line and a
    // final lone return, with one skipped line. Chunk sizes from 1 to 4096 must all give the bytes
    // MinifyString gives.
    const std::string input = "<html>\r\n <body>\r\n<script>\r\nvar a = 1;   // x\r\n" + Repeat('y', 2046) + "\r\r\n"
        + Repeat('z', 5000) + "</script>\r\n\t<p>  </p>\r";
    const std::string whole = HtmlMinifier::MinifyString(input, 1);
    for (std::size_t chunk : {1u, 2u, 3u, 7u, 2047u, 2048u, 4096u}) {
        SCOPED_TRACE(chunk);
        CollectingSink sink;
        HtmlMinifier minifier(1, sink);
        for (std::size_t i = 0; i < input.size(); i += chunk)
            minifier.Feed(input.data() + i, std::min(chunk, input.size() - i));
        minifier.Finish();
        EXPECT_FALSE(minifier.Failed());
        EXPECT_EQ(sink.m_strText, whole);
    }
}

TEST(HtmlMinifierTest, RefusedWriteIsReportedAndStopsWriting)
{
    CollectingSink sink;
    // Zero means the very first write is refused. The test expects exactly one attempt across both
    // feeds and Finish, and Failed reports it.
    sink.m_nRefuseAfter = 0;
    HtmlMinifier minifier(0, sink);
    const std::string input(200000, 'x');
    minifier.Feed(input.data(), input.size());
    minifier.Feed(input.data(), input.size());
    minifier.Finish();
    EXPECT_TRUE(minifier.Failed());
    EXPECT_EQ(sink.m_nWrites, 1);
    EXPECT_TRUE(sink.m_strText.empty());

    CollectingSink good;
    HtmlMinifier ok(0, good);
    // 200000 'x' with no line break come out unchanged.
    ok.Feed(input.data(), input.size());
    ok.Finish();
    ok.Finish(); // a second Finish writes nothing more
    EXPECT_FALSE(ok.Failed());
    EXPECT_EQ(good.m_strText, input);
}

} // namespace
