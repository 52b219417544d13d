#ifndef TERSIVA_PLATFORM_PROCESSLAUNCHER_H
#define TERSIVA_PLATFORM_PROCESSLAUNCHER_H

#include <string>
#include <vector>

/// Starts programs without a shell: every argument reaches the program as
/// one argument, whatever characters it holds.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    /// Starts argv[0] (looked up in PATH) with the other arguments, detached:
    /// the call does not wait for it to finish. False with a reason in
    /// `error` when the program could not be started.
    virtual bool StartDetached(const std::vector<std::string>& argv, std::string* error);

    /// Runs the program and waits for it; true when it exited with status 0.
    /// Its standard output is collected into `output` when that is given.
    virtual bool RunAndWait(const std::vector<std::string>& argv, std::string* output, std::string* error);
};

#endif
