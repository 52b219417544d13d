#ifndef TERSIVA_CLI_CLIPROGRESS_H
#define TERSIVA_CLI_CLIPROGRESS_H

#include "engine/CompressionProgress.h"

#include <iosfwd>
#include <string>

/// The batch command's progress: how many files are done and the one being
/// compressed. On a terminal it rewrites one line; elsewhere (a log, a pipe)
/// it writes one line per file.
class CliProgress : public CompressionProgress {
public:
    CliProgress(std::ostream& err, bool terminal);

    void OnAboutToCompress(const std::string& path) override;
    /// Clears the terminal line once the run is over.
    void Finish();

private:
    std::ostream& m_err;
    bool m_bTerminal;
    int m_nStarted = 0;
};

#endif
