/*
 * Drives the command-line front end end to end by calling RunCli with an argument vector and
 * in-memory output and error streams, then checking the exit code, both stream texts and the files
 * in a temporary tree. Cli wraps each call and returns all three results together, while Lines and
 * Closing split stdout so tests can pick out the two summary lines a finished run ends with.
 * Expected file contents come from HtmlMinifier::MinifyString rather than being written out, so
 * the checks follow the minifier. Across the tests, exit code 2 marks a usage error, 1 a refused
 * or partly failed run and 0 success.
 */
#include "cli/RunCli.h"

#include "engine/HtmlMinifier.h"
#include "../engine/TempTree.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Shared input page with space- and tab-indented lines; every expected result here is derived from
// it through MinifyString.
const std::string kPage = "<ul>\n  <li>one</li>\n\t<li>two</li>\n</ul>\n";

// Everything one RunCli call produced: the exit code, the stdout text and the stderr text.
struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// The terminal flag goes straight to RunCli; the progress test shows that true switches stderr
// from one line per file to in-place redraws.
CliResult Cli(const std::vector<std::string>& args, bool terminal = false)
{
    // Fresh local streams per call, so no output leaks from one call into the next.
    std::ostringstream out, err;
    const int code = RunCli(args, out, err, terminal);
    return {code, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text)
{
    // getline strips each '\n' and a trailing newline yields no empty last element, so "a\nb\n"
    // gives {"a", "b"}.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// The last two lines of stdout, the ones every finished run ends with.
std::pair<std::string, std::string> Closing(const std::string& out)
{
    const std::vector<std::string> lines = Lines(out);
    // With fewer than two lines a pair of empty strings comes back, so a comparison fails instead
    // of indexing out of range.
    if (lines.size() < 2)
        return {};
    return {lines[lines.size() - 2], lines.back()};
}

} // namespace

// Every bad command line must give exit code 2, a message naming the problem plus a pointer to
// --help on stderr, nothing on stdout and an unchanged tree.
TEST(RunCli, UsageErrorsExitTwoAndTouchNothing)
{
    TempTree tree({{"site/a.htm", kPage}});
    const std::string site = tree.Path("site");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    // "-sz" shows that bundled letters are read one by one, so z is reported after s is accepted;
    // "-n-1" takes the attached value -1 and is out of range; 100001 is one above the 100000
    // limit; a 20-digit count overflows the parse and is reported as no integer rather than out of
    // range; a trailing "-o" has no value to take.
    const Case cases[] = {
        {"unknown long option", {"--bogus", site}, "unknown option --bogus"},
        {"unknown short option", {"-x", site}, "unknown option -x"},
        {"unknown letter in a bundle", {"-sz", site}, "unknown option -z"},
        {"missing source", {"-q"}, "missing SOURCE"},
        {"nothing at all", {}, "missing SOURCE"},
        {"two sources", {site, site}, "only one SOURCE"},
        {"skip count no integer", {"-n", "ten", site}, "no integer"},
        {"skip count with trailing text", {"--skip-lines=5x", site}, "no integer"},
        {"skip count empty", {"--skip-lines=", site}, "no integer"},
        {"skip count too large", {"-n", "100001", site}, "out of range"},
        {"skip count negative", {"-n-1", site}, "out of range"},
        {"skip count far too large", {"-n", "99999999999999999999", site}, "no integer"},
        {"value missing", {site, "-o"}, "-o needs a value"},
        {"flag with a value", {"--quiet=yes", site}, "--quiet takes no value"},
        {"unknown details format", {"--details=xml", site}, "unknown details format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken per case, so a case that wrote or removed anything would show up as a changed
        // snapshot.
        const auto before = tree.Snapshot();
        const CliResult result = Cli(c.args);
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("--help"), std::string::npos);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(tree.Snapshot(), before);
    }
}

// The help text must name each option spelling, the default filter, the 0..100000 range of the
// skip count, the three details formats and the exit codes 0, 1 and 2, each padded by two spaces.
TEST(RunCli, HelpDescribesEveryOptionAndTheExitCodes)
{
    const CliResult result = Cli({"--help"});
    EXPECT_EQ(result.code, 0);
    for (const char* text : {"-f, --filter PATTERNS", "-o, --extra-folder DIR", "-s, --structure", "-a, --copy-all",
                             "-n, --skip-lines N", "--details[=FORMAT]", "-q, --quiet", "-h, --help", "--version",
                             "*.html;*.htm;*.shtml;*.shtm", "0..100000", "table", "csv", "json", "Exit status",
                             "  0  ", "  1  ", "  2  "}) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
    // Parsing goes on past -h: an unknown option later on still makes it a usage error with code
    // 2.
    EXPECT_EQ(Cli({"-h", "--bogus-later-is-not-read"}).code, 2);
    const CliResult version = Cli({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.starts_with("tersiva-cli 2.8.5")) << version.out;
}

TEST(RunCli, InPlaceRunEndsWithTheTwoResultLines)
{
    // b.txt does not match the default filter and sub/c.html lies in a subfolder, so the count is
    // 2 (a.htm and c.html) and b.txt stays as it was.
    TempTree tree({{"site/a.htm", kPage}, {"site/b.txt", kPage}, {"site/sub/c.html", kPage}});
    const CliResult result = Cli({"-q", tree.Path("site")});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    // Both compressed files are copies of kPage, so the run's total ratio equals one page's ratio;
    // printed with two decimals, 60 bytes out of 100 would read "New size (percentage): 60.00%".
    const double percent = 100.0 * HtmlMinifier::MinifyString(kPage, 0).size() / kPage.size();
    char expected[64];
    std::snprintf(expected, sizeof expected, "New size (percentage): %.2f%%", percent);
    EXPECT_EQ(Closing(result.out), std::make_pair(std::string("Tersiva has compressed 2 files"), std::string(expected)));
    EXPECT_EQ(tree.Read("site/a.htm"), HtmlMinifier::MinifyString(kPage, 0));
    EXPECT_EQ(tree.Read("site/b.txt"), kPage);
}

TEST(RunCli, OptionsReachTheRun)
{
    // a.htm and a.HTM both exist and the filter has a blank after its semicolon, so three files
    // match: a.htm, a.HTM and sub/b.htm; -s mirrors sub/, -a copies img.gif and -n1 skips one
    // line.
    TempTree tree({{"site/a.htm", kPage}, {"site/a.HTM", kPage}, {"site/img.gif", "GIF"}, {"site/sub/b.htm", kPage}});
    // Bundled flags, attached and separate values, "--" before the source.
    const CliResult result = Cli({"-qsa", "--filter=*.HTM; *.htm", "-n1", "--extra-folder", tree.Path("out"), "--",
                                  tree.Path("site")});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(Closing(result.out).first, "Tersiva has compressed 3 files");
    EXPECT_EQ(tree.Read("out/a.HTM"), HtmlMinifier::MinifyString(kPage, 1));
    EXPECT_EQ(tree.Read("out/sub/b.htm"), HtmlMinifier::MinifyString(kPage, 1));
    EXPECT_EQ(tree.Read("out/img.gif"), "GIF");
    // With an extra folder, results go only to out/ and the source page stays unminified.
    EXPECT_EQ(tree.Read("site/a.htm"), kPage);
}

TEST(RunCli, FolderCheckRefusesBeforeAnythingIsTouched)
{
    TempTree tree({{"site/a.htm", kPage}});
    const auto before = tree.Snapshot();
    // An extra folder inside the source is refused with exit code 1 and a fixed multi-line
    // message, before any file is read or written.
    const CliResult result = Cli({"-s", "-a", "-o", tree.Path("site/out"), tree.Path("site")});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "Foldererror\nThe destination folder is same or a subfolder\nof the compressing folder!\n\n"
                          "Please choose another folder.\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(tree.Snapshot(), before);
    EXPECT_EQ(Cli({""}).code, 1); // an empty source text is inside every extra folder text
}

TEST(RunCli, AFailedFileExitsOneButReadOnlyAndNonTextFilesDoNot)
{
    // locked.htm is read-only and bin.htm holds a zero byte; both are recorded but not counted as
    // failures, so only a.htm and b.htm are compressed and the exit code stays 0.
    TempTree tree({{"site/a.htm", kPage}, {"site/b.htm", kPage}, {"site/locked.htm", kPage},
                   {"site/bin.htm", std::string("\0\1", 2)}});
    tree.SetMode("site/locked.htm", 0444);
    CliResult result = Cli({"-q", "-o", tree.Path("out"), tree.Path("site")});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(Closing(result.out).first, "Tersiva has compressed 2 files");

    // A folder where a result must go makes that one file fail.
    tree.MakeFolder("out2/a.htm");
    result = Cli({"-q", "-o", tree.Path("out2"), tree.Path("site")});
    EXPECT_EQ(result.code, 1);
    // Each failed file gets a stderr line with the source path followed by the system error text.
    EXPECT_NE(result.err.find(tree.Path("site") + "/a.htm: Is a directory"), std::string::npos) << result.err;
    // b.htm still succeeds, so the count is 1 even though the run as a whole exits with 1.
    EXPECT_EQ(Closing(result.out).first, "Tersiva has compressed 1 files");
    EXPECT_EQ(tree.Read("out2/b.htm"), HtmlMinifier::MinifyString(kPage, 0));
}

TEST(RunCli, MissingSourceFolderIsAnEmptyRun)
{
    // Empty tree; "missing" is never created.
    TempTree tree;
    const CliResult result = Cli({"-q", tree.Path("missing")});
    EXPECT_EQ(result.code, 0);
    // A run over zero files prints 0.00% instead of dividing by a zero total.
    EXPECT_EQ(Closing(result.out), std::make_pair(std::string("Tersiva has compressed 0 files"),
                                                  std::string("New size (percentage): 0.00%")));
    // The system error for the missing folder still reaches stderr while the exit code stays 0.
    EXPECT_NE(result.err.find("No such file or directory"), std::string::npos);
}

TEST(RunCli, DetailsFormatsCarryTheRecordTexts)
{
    // 2048 bytes of text in one line that the minifier leaves as it is.
    const std::string page(2048, 'x');
    // The odd name holds a comma, double quotes, a newline and a byte above 0x7F, to exercise
    // quoting and escaping in each format; ro.htm is made read-only.
    TempTree tree({{"site/plain.htm", page}, {"site/odd, \"name\"\n\xff.htm", page}, {"site/ro.htm", "x"}});
    tree.SetMode("site/ro.htm", 0444);
    const std::string folder = tree.Path("site") + "/";

    CliResult csv = Cli({"-q", "--details=csv", "-o", tree.Path("out"), tree.Path("site")});
    ASSERT_EQ(csv.code, 0) << csv.err;
    // CSV records come in byte order of names, fields holding a comma, quote or newline are
    // wrapped in quotes with inner quotes doubled, 2048 bytes print as 2.00 KB, and the read-only
    // record has zero sizes with "Read-Only" as its error.
    EXPECT_EQ(csv.out, "Filename,Path,Size before (KB),Size After (KB),Comp. Ratio (%),Error\n"
                       "\"odd, \"\"name\"\"\n\xff.htm\"," + folder + ",2.00,2.00,100.00%,\n"
                       "plain.htm," + folder + ",2.00,2.00,100.00%,\n"
                       "ro.htm," + folder + ",0.00,0.00,0.00%,Read-Only\n"
                       "Tersiva has compressed 2 files\nNew size (percentage): 100.00%\n");

    CliResult json = Cli({"-q", "--details=json", "-o", tree.Path("out"), tree.Path("site")});
    EXPECT_NE(json.out.find("{\"fileName\": \"odd, \\\"name\\\"\\u000a\\ufffd.htm\", \"folder\": \"" + folder +
                            "\", \"sizeBeforeKB\": \"2.00\", \"sizeAfterKB\": \"2.00\", \"ratio\": \"100.00%\", "
                            "\"error\": \"\"}"),
              std::string::npos)
        << json.out;
    // The array opens on its own line and each record starts on a new line with one leading space.
    EXPECT_TRUE(json.out.starts_with("[\n {")) << json.out;
    EXPECT_NE(json.out.find("\"error\": \"Read-Only\"}\n]\nTersiva has compressed 2 files\n"), std::string::npos);

    CliResult table = Cli({"-q", "--details", "-o", tree.Path("out"), tree.Path("site")});
    const std::vector<std::string> lines = Lines(table.out);
    ASSERT_EQ(lines.size(), 6u) << table.out; // title, three records, two closing lines
    EXPECT_TRUE(lines[0].starts_with("Filename")) << lines[0];
    // In the table the newline in the name shows as '?', the high byte is passed through, and at
    // least two blanks follow the name.
    EXPECT_TRUE(lines[1].starts_with("odd, \"name\"?\xff.htm  ")) << lines[1];
    EXPECT_TRUE(lines[3].ends_with("0.00%  Read-Only")) << lines[3];
    // The ratio column ends at the same place in every row.
    const std::size_t ratioEnd = lines[0].find("Comp. Ratio (%)") + std::string("Comp. Ratio (%)").size();
    // 7 is the length of "100.00%", so the row's ratio must end exactly under the end of the
    // header text.
    EXPECT_EQ(lines[2].substr(ratioEnd - 7, 7), "100.00%");
}

TEST(RunCli, ProgressShowsTheFileAndHowManyAreDone)
{
    TempTree tree({{"site/a.htm", kPage}, {"site/b\nc.htm", kPage}});
    CliResult lines = Cli({tree.Path("site")});
    // Without a terminal each file gets one line carrying the count finished before it, and a
    // newline in a name is shown as '?'.
    EXPECT_EQ(lines.err, "[0 done] " + tree.Path("site/a.htm") + "\n[1 done] " + tree.Path("site/b?c.htm") + "\n");

    // A 120-character folder plus a name with a two-byte character makes the path too long for one
    // screen line, forcing it to be shortened.
    const std::string deep = "site/" + std::string(120, 'd') + "/\xc3\xa9" + std::string(10, 'e') + ".htm";
    tree.Write(deep, kPage);
    CliResult terminal = Cli({tree.Path("site")}, true);
    // In terminal mode each update starts with a carriage return and an erase-to-end-of-line
    // sequence so it overwrites the last one, and the run ends by clearing the line, with no
    // newline anywhere.
    EXPECT_TRUE(terminal.err.starts_with("\r\x1b[K[0 done] ")) << terminal.err;
    EXPECT_TRUE(terminal.err.ends_with("\r\x1b[K")) << terminal.err;
    EXPECT_EQ(terminal.err.find('\n'), std::string::npos);
    // Long paths keep their end and fit in 79 columns.
    const std::size_t last = terminal.err.rfind("[2 done] ...");
    ASSERT_NE(last, std::string::npos) << terminal.err;
    // The 4 bytes dropped are the closing "\r\x1b[K", leaving only the text of the last update.
    const std::string shown = terminal.err.substr(last, terminal.err.size() - 4 - last);
    EXPECT_TRUE(shown.ends_with("d/\xc3\xa9" + std::string(10, 'e') + ".htm")) << shown;
    EXPECT_EQ(shown.size(), 79u + 1u); // 79 columns, the é takes two bytes

    // -q silences progress, leaving stderr empty.
    EXPECT_EQ(Cli({"-q", tree.Path("site")}).err, "");
}
