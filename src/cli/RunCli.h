#ifndef TERSIVA_CLI_RUNCLI_H
#define TERSIVA_CLI_RUNCLI_H

#include <iosfwd>
#include <string>
#include <vector>

/// Exit codes of the batch command.
enum CliExit { kCliDone = 0, kCliFailed = 1, kCliUsage = 2 };

/// The batch command: `args` are the arguments after the program name.
/// Results go to `out`, progress, warnings and errors to `err`; with
/// `errIsTerminal` the progress rewrites one line instead of adding lines.
/// Returns an exit code of CliExit.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal = false);

/// The text of --help.
std::string CliHelpText();

#endif
