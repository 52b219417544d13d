#include "engine/ScriptBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// The line with the slack after it that the line-piece buffers have.
std::string Padded(const char* line)
{
    return std::string(line) + std::string(32, '\0');
}

int Length(const char* line)
{
    return static_cast<int>(std::strlen(line));
}

TEST(ScriptBlockTest, FindFromSearchesFromTheStartPosition)
{
    struct {
        const char* m_szText;
        const char* m_szSub;
        int m_nStart;
        int m_nExpected;
    } const cases[] = {
        {"abcabc", "bc", 0, 1},  {"abcabc", "bc", 2, 4}, {"abcabc", "bc", 5, -1}, {"abc", "x", 0, -1},
        {"abc", "", 3, 3},       {"abc", "c", 4, -1},    {"abc", "a", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m_szText) + " / " + c.m_szSub + " / " + std::to_string(c.m_nStart));
        EXPECT_EQ(FindFrom(c.m_szText, c.m_szSub, c.m_nStart), c.m_nExpected);
    }
}

struct AnalyseCase {
    const char* m_szLine;
    bool m_bLanguageRule;
    int m_nStart;
    int m_nEnd;
};

TEST(ScriptBlockTest, AnalyseLineFindsStartAndEnd)
{
    const AnalyseCase cases[] = {
        {"<script>", true, 7, -1},
        {"<SCRIPT LANGUAGE=\"js\">x", true, 21, -1},
        {"<script language>", true, -1, -1},     // an attribute without value cancels the start
        {"<script language>", false, 16, -1},    // the second pass has no such rule
        {"<p language=x>a<script>", true, 13, -1}, // an earlier tag's value moves the start
        {"<p language=x>a<script>", false, 22, -1},
        {"<script src=a", true, 13, -1},         // ">" on a later line: beyond the line
        {"<script language=js", true, 19, -1},
        {"<script language", true, -1, -1},
        {"<script", true, 7, -1},
        {"</script><script>", true, 16, 0},
        {"x</ScRiPt>", true, -1, 1},
        {"LANGUAGE=x>", true, -1, -1},
        {"<scrip> </scrip", true, -1, -1},
    };
    for (const AnalyseCase& c : cases) {
        SCOPED_TRACE(c.m_szLine);
        ScriptBlock block;
        block.AnalyseLine(Padded(c.m_szLine).data(), Length(c.m_szLine), c.m_bLanguageRule);
        EXPECT_EQ(block.nScriptStart, c.m_nStart);
        EXPECT_EQ(block.nScriptEnd, c.m_nEnd);
    }
}

TEST(ScriptBlockTest, StateFollowsStartAndEnd)
{
    ScriptBlock block;
    const char line[] = "</script>x<script>y";
    block.AnalyseLine(Padded(line).data(), Length(line), true);
    // The end comes first and wins from there on, whatever the line began with.
    EXPECT_EQ(block.StateAt(0, 1), 0);
    EXPECT_EQ(block.StateAt(18, 1), 0);

    const char open[] = "<b><script>x";
    block.AnalyseLine(Padded(open).data(), Length(open), true);
    EXPECT_EQ(block.StateAt(10, 0), 0); // the tag's own ">" is markup
    EXPECT_EQ(block.StateAt(11, 0), 1);
}

struct CutCase {
    const char* m_szLine;
    int m_nExpected;
};

TEST(ScriptBlockTest, CommentCutOnlyInScriptCodeOutsideStrings)
{
    const CutCase cases[] = {
        {"x=1; // c", 5},
        {"<script>x//c", 9},
        {"<a href=http://x><script>y", -1},      // markup before the opening tag
        {"<a href=http://x><script>y//z", 26},
        {"x=\"a//b\"", -1},
        {"x=\"a\";y=\"//\"", -1},                // inside a later string
        {"x=\"a\";//y=\"b\"", 6},
        {"x='\\'//'", -1},                       // escaped quote does not close
        {"x='\\\\';//", 7},                      // escaped backslash does not escape the quote
        {"x='\"';//c", 6},
        {"x=1;//c</script>", 4},
        {"</script>x//c", -1},                   // after the block's end
        {"x=1; // -->", -1},
        {"s=\"abc // d", -1},                    // unclosed string runs to the line end
        {"<script src=//x", -1},                 // start beyond the line
        {"/* http://host/a */ x=1;", -1},        // inside a block comment
        {"/* http://host */ x=1; // c", 23},     // after a closed block comment
        {"/* it's */ y=2; //c", 16},             // a quote inside a block comment opens nothing
        {"x=1; /* see http://host", -1},         // unclosed block comment
        {"x=\"/*\"; //c", 8},                    // "/*" inside a string is no comment
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.m_szLine);
        ScriptBlock block;
        const std::string line = Padded(c.m_szLine);
        block.AnalyseLine(line.data(), Length(c.m_szLine), true);
        EXPECT_EQ(block.FindCommentCut(line.data(), Length(c.m_szLine)), c.m_nExpected);
    }
}

} // namespace
