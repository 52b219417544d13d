#ifndef TERSIVA_ENGINE_BLANKRUN_H
#define TERSIVA_ENGINE_BLANKRUN_H

/// Decides a whole run of blanks and tabs at once, with the same result as
/// asking IsRedundantBlank about each position, but in time linear in the
/// run (IsRedundantBlank rescans the run for every position).
///
/// `line` is zero-terminated; positions [from, to) hold only blanks and
/// tabs. Each position that is not redundant is written to `out` as one
/// blank; the result is the new end of `out`.
class BlankRun {
public:
    static char* WriteHtml(const char* line, int from, int to, char* out);
    static char* WriteScript(const char* line, int from, int to, char* out);
};

#endif
