/*
 * Runs the batch command from its arguments to an exit code. After parsing, the first set flag of
 * --help, --version and --check-update wins, in that order, and no file is touched; otherwise a
 * missing SOURCE is a usage error. The folder check comes next and can stop the run before any
 * file is opened. A CompressionJob then does the work, reporting progress to CliProgress. After it
 * the job's records feed the failure list on err, the optional details on out and the two summary
 * lines that end out.
 */
#include "cli/RunCli.h"

#include "cli/CliOptions.h"
#include "cli/CliProgress.h"
#include "cli/DetailsWriter.h"
#include "engine/CompressionJob.h"
#include "platform/DiskInterface.h"
#include "update/UpdateCheckCli.h"

#include "TersivaVersion.h"

#include <ostream>

namespace {

constexpr const char* kProgram = "tersiva-cli";

/// The folder check's caption and message, as the main dialog shows them.
constexpr const char* kFolderErrorCaption = "Foldererror";
constexpr const char* kFolderErrorText =
    "The destination folder is same or a subfolder\nof the compressing folder!\n\nPlease choose another folder.";

// "Read-Only" and "Not a text file" mark files left untouched on purpose, not failures; any other
// non-empty error text counts as one. These texts must match what the job records.
bool IsFailure(const FileStatistic& record)
{
    const std::string error = record.GetError();
    return !error.empty() && error != "Read-Only" && error != "Not a text file";
}

} // namespace

std::string CliHelpText()
{
    return std::string("Usage: ") + kProgram + " [OPTIONS] SOURCE\n"
        "       " + kProgram + " --check-update\n"
        "Makes the HTML files in the folder SOURCE and in every folder below it smaller.\n"
        "Without -o the files are replaced in place.\n"
        "\n"
        "  -f, --filter PATTERNS     extension filter, default \"" + kDefaultExtensionFilter + "\";\n"
        "                            patterns are separated by \";\" and compared exactly,\n"
        "                            letter case included (\"*.htm\" does not match a.HTM)\n"
        "  -o, --extra-folder DIR    write the results into DIR instead of in place;\n"
        "                            DIR is created (one level) if missing, files there\n"
        "                            are replaced without asking\n"
        "  -s, --structure           with -o: reproduce the subfolders of SOURCE under DIR\n"
        "                            (otherwise every result lands directly in DIR)\n"
        "  -a, --copy-all            with -o: also copy every file that is not compressed\n"
        "  -n, --skip-lines N        leave the first N lines of each file as they are\n"
        "                            (0..100000, default 0)\n"
        "      --details[=FORMAT]    after the run, one row per file: name, folder, size\n"
        "                            before and after in KB, ratio, error; FORMAT is\n"
        "                            table (the default), csv or json\n"
        "  -q, --quiet               no progress on stderr\n"
        "      --check-update        ask the maker's server whether a newer version exists\n"
        "                            (address: $TERSIVA_UPDATE_URL if set) and exit with\n"
        "                            3 when one exists, 0 when not, 1 when the check failed\n"
        "  -h, --help                show this help and exit\n"
        "      --version             show the version and exit\n"
        "\n"
        "Read-only files (owner write bit clear) and files holding a zero byte are left\n"
        "as they are and listed with \"Read-Only\" or \"Not a text file\". Links to folders\n"
        "are not followed. stdout ends with two lines:\n"
        "  Tersiva has compressed N files\n"
        "  New size (percentage): P%\n"
        "\n"
        "Exit status:\n"
        "  0  the run is done\n"
        "  1  the extra folder is SOURCE or lies inside it (\"Foldererror\"; nothing was\n"
        "     touched), or one or more files failed (each keeps its old content; the\n"
        "     reasons are on stderr and in --details)\n"
        "  2  usage error: unknown option, missing SOURCE, a skip count that is no\n"
        "     integer or out of range (nothing was touched)\n";
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    CliOptions cli;
    std::string error;
    // A usage error stops everything before help or version is looked at and exits with 2.
    if (!cli.Parse(args, &error)) {
        err << kProgram << ": " << error << "\nTry '" << kProgram << " --help' for more information.\n";
        return kCliUsage;
    }
    if (cli.m_bHelp) {
        out << CliHelpText();
        return kCliDone;
    }
    if (cli.m_bVersion) {
        out << kProgram << ' ' << TERSIVA_VERSION_STRING << '\n';
        return kCliDone;
    }
    // The update check returns its own exit code and ignores SOURCE and every other option.
    if (cli.m_bCheckUpdate)
        return RunUpdateCheckCli(out, err);
    if (!cli.m_bSourceGiven) {
        err << kProgram << ": missing SOURCE folder\nTry '" << kProgram << " --help' for more information.\n";
        return kCliUsage;
    }

    const CompressionOptions& options = cli.m_options;
    // Checked before any file is read, so a clash exits with 1 and leaves everything unchanged.
    if (CompressionJob::IsExtraFolderInsideSource(options.m_strSourceFolder, options.m_strExtraFolder)) {
        err << kFolderErrorCaption << '\n' << kFolderErrorText << '\n';
        return kCliFailed;
    }
    // Only a warning: the run goes on and the flags are simply not applied.
    if (!options.m_bUseExtraFolder && (options.m_bCopyFolderStructure || options.m_bCopyAllFiles))
        err << kProgram << ": warning: -s and -a take effect only with -o\n";
    DiskInterface disk;
    DiskInterface::Info sourceInfo;
    // A source that cannot be read or is not a folder only warns; the job still runs and its
    // records report what happened.
    if (!disk.GetInfo(options.m_strSourceFolder, &sourceInfo, &error))
        err << kProgram << ": warning: cannot read " << options.m_strSourceFolder << ": " << error << '\n';
    else if (sourceInfo.kind != DiskInterface::Kind::Directory)
        err << kProgram << ": warning: " << options.m_strSourceFolder << " is not a folder\n";

    CompressionJob job(disk);
    CliProgress progress(err, errIsTerminal);
    // With -q no progress object is passed. Finish then writes nothing, because the start count
    // stays at 0.
    const int files = job.Run(options, cli.m_bQuiet ? nullptr : &progress);
    progress.Finish();

    // One line per failed file on err: its folder text followed directly by its file name, then
    // the reason.
    for (const FileStatistic& record : job.m_statistics) {
        if (IsFailure(record))
            err << kProgram << ": " << record.GetFolder() << record.GetFileName() << ": " << record.GetError() << '\n';
    }
    // The details come before the summary so that out always ends with the two summary lines.
    if (!cli.m_strDetailsFormat.empty())
        DetailsWriter::Write(cli.m_strDetailsFormat, job.m_statistics, out);
    out << CompressionJob::CountText(files) << '\n'
        << "New size (percentage): " << CompressionJob::PercentText(job.Percentage(files)) << '\n';
    out.flush();
    // The exit status comes from the job's own failed count, so a run with failed files exits with
    // 1 even though it finished.
    return job.GetFailedCount() > 0 ? kCliFailed : kCliDone;
}
