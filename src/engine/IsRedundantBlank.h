#ifndef TERSIVA_ENGINE_ISREDUNDANTBLANK_H
#define TERSIVA_ENGINE_ISREDUNDANTBLANK_H

/// Mode argument of IsRedundantBlank for markup; any other value is script mode.
constexpr int kHtmlMode = 0;

/// Decides whether the blank or tab at `pos` of the zero-terminated `line`
/// may be dropped: 1 if so, else 0. A null line, a negative position or one
/// at or past the terminating zero gives 0.
///
/// HTML mode (0): 1 only when the nearest characters before and after `pos`
/// that are not blanks, tabs or line feeds are ">" and "<".
///
/// Script mode (any other value): the blanks directly before and after `pos`
/// are counted (tabs, line feeds and `pos` itself stop or do not count); two
/// or more give 1, unless the characters that stopped both counts are quotes.
/// A character that would be dropped is kept when it begins its run of
/// blanks and tabs and the characters around that run would merge into one
/// token if they touched ("return   x" must not become "returnx"); the start
/// of the line, a line feed and the end of the line never form a token.
int IsRedundantBlank(const char* line, int pos, int mode);

/// True when `before` and `after` would form one script token if nothing
/// stood between them: two identifier characters (ASCII letters, digits,
/// "_", "$", bytes of 0x80 and above), or "++", "--", "//", "/*".
bool WouldJoinTokens(char before, char after);

#endif
