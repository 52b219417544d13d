/*
 * Checks IsRedundantBlank(line, pos, mode) with a table of single calls. Mode 0 is HTML and any
 * other value is script; the result is 1 when the blank at pos may be dropped. Rows cover the HTML
 * rule between ">" and "<", the script rule for runs of three or more blanks, the first blank kept
 * to separate tokens, and positions off the line. A null line gives 0 in both modes.
 */
#include "engine/IsRedundantBlank.h"

#include <gtest/gtest.h>

namespace {

struct BlankCase {
    const char* m_szName;
    const char* m_szLine;
    int m_nPos;
    int m_nMode;
    int m_nExpected;
};

TEST(IsRedundantBlankTest, DecidesLikeTheRules)
{
    const BlankCase cases[] = {
        // HTML mode: only between ">" and "<", looking past blanks, tabs and line feeds.
        {"between tags", "<a> <b>", 3, 0, 1},
        {"tab between tags", "<a> \t <b>", 4, 0, 1},
        {"line feed is skipped", "<a>\n <b>", 4, 0, 1},
        {"text before", "a <b>", 1, 0, 0},
        {"text after", "<a> b", 3, 0, 0},
        {"start of line", " <b>", 0, 0, 0},
        {"end of line", "<a> ", 3, 0, 0},
        // Script mode: runs of three or more blanks go unless between quotes.
        {"single blank", "a b", 1, 1, 0},
        {"two blanks stay", "a  b", 1, 1, 0},
        {"three blanks before operator", "a   =", 1, 1, 1},
        {"middle of three blanks", "a   =", 2, 1, 1},
        {"between quotes", "'   '", 1, 1, 0},
        {"between mixed quotes", "\"   '", 2, 1, 0},
        {"indentation", "   x", 0, 1, 1},
        {"run before line feed", "x   \n", 1, 1, 1},
        {"run at end of piece", "x   ", 1, 1, 1},
        {"tab surrounded by blanks", "x \t y", 2, 1, 1},
        {"blank before that tab", "x \t y", 1, 1, 0},
        {"any non-zero mode is script", "a   =", 1, 7, 1},
        // The first character of a run that separates two tokens stays.
        {"identifiers keep first blank", "a   b", 1, 1, 0},
        {"identifiers drop the rest", "a   b", 2, 1, 1},
        {"tab first in run", "a\t  b", 1, 1, 0},
        {"plus plus", "i +   +j", 3, 1, 0},
        {"minus minus", "a -   -b", 3, 1, 0},
        {"slash slash", "a /   /b", 3, 1, 0},
        {"slash star", "a /   *b", 3, 1, 0},
        {"star slash is no token", "a *   /b", 3, 1, 1},
        {"high byte is identifier", "\xE9   x", 1, 1, 0},
        {"dollar and underscore", "$   _", 1, 1, 0},
        {"line feed before run", "x\n   y", 2, 1, 1},
        // Positions that are not on the line.
        {"negative position", "a   b", -1, 1, 0},
        {"on the terminating zero", "<a> ", 4, 0, 0},
        {"past the terminating zero", "ab", 9, 1, 0},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        EXPECT_EQ(IsRedundantBlank(c.m_szLine, c.m_nPos, c.m_nMode), c.m_nExpected);
    }
    // A null line is also asked about in both modes, with position 0.
    EXPECT_EQ(IsRedundantBlank(nullptr, 0, 0), 0);
    EXPECT_EQ(IsRedundantBlank(nullptr, 0, 1), 0);
}

} // namespace
