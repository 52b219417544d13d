/*
 * Runs CompressionJob over whole temporary folders and checks which files the filter picks, the
 * order of the walk and of the records, the extra-folder modes, and how read-only, non-text,
 * linked, vanished and oddly named files, permission bits and totals are handled. The
 * CompressFolderTest fixture builds options for in-place or extra-folder runs and passes
 * RecordingProgress to capture each path announced before compression. Records flattens the
 * statistics into "name|folder|error" rows relative to the tree root, so a whole run can be
 * compared as one list. Each test writes its files, calls Run, then compares records, totals and a
 * tree snapshot.
 */
#include "engine/CompressionJob.h"

#include "engine/CompressionProgress.h"
#include "engine/HtmlMinifier.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kPage = "<html>\n  <body>\n\t<p>Hello   world</p>\n  </body>\n</html>\n";
const std::string kCrLfPage = "<html>\r\n  <body>\r\n\t<p>Hi</p>\r\n  </body>\r\n</html>\r\n";

std::string Minified(const std::string& page, std::uint32_t skip = 0)
{
    return HtmlMinifier::MinifyString(page, skip);
}

// Keeps every path announced before compression, in call order.
class RecordingProgress : public CompressionProgress {
public:
    void OnAboutToCompress(const std::string& path) override { m_paths.push_back(path); }
    std::vector<std::string> m_paths;
};

class CompressFolderTest : public ::testing::Test {
protected:
    CompressionOptions InPlace() const
    {
        CompressionOptions options;
        options.m_strSourceFolder = m_tree.Path("site");
        options.m_strExtensionFilter = kDefaultExtensionFilter;
        return options;
    }
    // structure mirrors subfolders into the extra folder and copyAll also copies files that do not
    // match the filter.
    CompressionOptions IntoExtra(bool structure, bool copyAll) const
    {
        CompressionOptions options = InPlace();
        options.m_bUseExtraFolder = 1;
        options.m_strExtraFolder = m_tree.Path("out");
        options.m_bCopyFolderStructure = structure;
        options.m_bCopyAllFiles = copyAll;
        return options;
    }
    // The same job object serves every Run of a test; the second-run test shows each run starts
    // with empty records and totals.
    int Run(const CompressionOptions& options) { return m_job.Run(options, &m_progress); }
    /// "name|folder relative to the tree|error" of each record, in order.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> rows;
        for (const FileStatistic& s : m_job.m_statistics) {
            std::string folder = s.GetFolder();
            // Paths inside the tree lose its root, so "<root>/site/news/" becomes "site/news/";
            // paths outside it stay whole.
            if (folder.starts_with(m_tree.Path() + "/"))
                folder = folder.substr(m_tree.Path().size() + 1);
            rows.push_back(s.GetFileName() + "|" + folder + "|" + s.GetError());
        }
        return rows;
    }

    TempTree m_tree;
    CompressionJob m_job;
    RecordingProgress m_progress;
};

} // namespace

// Matching is by exact, case-sensitive pattern: B.HTM and c.txt stay as they are, and ".htm", with
// an empty name before the extension, still matches.
TEST_F(CompressFolderTest, InPlaceCompressesOnlyExactMatchesInByteOrderOfNames)
{
    m_tree.Write("site/b.htm", kPage);
    m_tree.Write("site/B.HTM", kPage);
    m_tree.Write("site/a.htm", kCrLfPage);
    m_tree.Write("site/c.txt", kPage);
    m_tree.Write("site/Z.html", kPage);
    m_tree.Write("site/news/x.shtml", kPage);
    m_tree.Write("site/site.old/y.shtm", kPage);
    m_tree.Write("site/.htm", kPage); // all extension, empty name

    EXPECT_EQ(Run(InPlace()), 6);
    // Byte order puts '.' before 'Z' before lower-case letters, and the files of site/ come before
    // its subfolders news and site.old because their names sort earlier.
    EXPECT_EQ(Records(), (std::vector<std::string>{".htm|site/|", "Z.html|site/|", "a.htm|site/|", "b.htm|site/|",
                                                   "x.shtml|site/news/|", "y.shtm|site/site.old/|"}));
    EXPECT_EQ(m_progress.m_paths.front(), m_tree.Path("site/.htm"));
    EXPECT_EQ(m_progress.m_paths.back(), m_tree.Path("site/site.old/y.shtm"));
    EXPECT_EQ(m_tree.Read("site/a.htm"), Minified(kCrLfPage));
    EXPECT_EQ(m_tree.Read("site/news/x.shtml"), Minified(kPage));
    EXPECT_EQ(m_tree.Read("site/B.HTM"), kPage);
    EXPECT_EQ(m_tree.Read("site/c.txt"), kPage);
    EXPECT_EQ(m_job.GetFailedCount(), 0);

    double before = 0, after = 0;
    for (const FileStatistic& s : m_job.m_statistics) {
        before += s.GetSizeBefore();
        after += s.GetSizeAfter();
    }
    EXPECT_EQ(before, m_job.m_dTotalBefore);
    EXPECT_EQ(after, m_job.m_dTotalAfter);
    // Five copies of kPage (.htm, Z.html, b.htm, x.shtml, y.shtm) plus the CR LF page in a.htm.
    EXPECT_EQ(m_job.m_dTotalBefore, 5.0 * kPage.size() + kCrLfPage.size());
    // Record 2 is a.htm, the CR LF page.
    EXPECT_EQ(m_job.m_statistics[2].GetSizeAfter(), Minified(kCrLfPage).size());
}

TEST_F(CompressFolderTest, SecondRunStartsAfreshWithTheNewFilter)
{
    m_tree.Write("site/a.htm", kPage);
    m_tree.Write("site/b.html", kPage);
    CompressionOptions options = InPlace();
    options.m_strExtensionFilter = "*.htm";
    EXPECT_EQ(Run(options), 1);
    options.m_strExtensionFilter = "*.html";
    EXPECT_EQ(Run(options), 1);
    EXPECT_EQ(Records(), std::vector<std::string>{"b.html|site/|"});
    EXPECT_EQ(m_job.m_dTotalBefore, kPage.size());
}

TEST_F(CompressFolderTest, ReadOnlyAndNonTextFilesAreRecordedButLeftAlone)
{
    m_tree.Write("site/a.htm", kPage);
    m_tree.Write("site/locked.htm", kPage);
    m_tree.SetMode("site/locked.htm", 0444);
    // utf16.htm has zero bytes between its characters; zero-late.htm has its only zero byte after
    // 100000 blanks, so the text check must reach that far.
    m_tree.Write("site/utf16.htm", std::string("<\0h\0t\0m\0l\0>\0", 12));
    m_tree.Write("site/zero-late.htm", std::string(100000, ' ') + std::string(1, '\0') + kPage);

    // With an extra folder and every file copied, neither kind is copied either.
    EXPECT_EQ(Run(IntoExtra(true, true)), 1);
    EXPECT_EQ(Records(), (std::vector<std::string>{"a.htm|site/|", "locked.htm|site/|Read-Only",
                                                   "utf16.htm|site/|Not a text file",
                                                   "zero-late.htm|site/|Not a text file"}));
    for (std::size_t i = 1; i < 4; ++i) {
        // Skipped files show zero sizes and a 0.00% ratio, unlike an empty file, which gives
        // 100.00%.
        EXPECT_EQ(m_job.m_statistics[i].GetSizeBeforeText(), "0.00");
        EXPECT_EQ(m_job.m_statistics[i].GetRatioText(), "0.00%");
    }
    EXPECT_EQ(m_tree.Snapshot().count("out/a.htm"), 1u);
    EXPECT_FALSE(m_tree.Exists("out/locked.htm"));
    EXPECT_FALSE(m_tree.Exists("out/utf16.htm"));
    EXPECT_FALSE(m_tree.Exists("out/zero-late.htm"));
    EXPECT_EQ(m_job.m_dTotalBefore, kPage.size());
    EXPECT_EQ(m_job.GetFailedCount(), 0);

    // In place as well: untouched, and no temporary file left behind.
    const auto before = m_tree.Snapshot();
    EXPECT_EQ(Run(InPlace()), 1);
    auto afterRun = m_tree.Snapshot();
    // Only a.htm is meant to change, so putting its old bytes back lets the rest of the tree be
    // compared whole.
    afterRun["site/a.htm"] = before.at("site/a.htm");
    EXPECT_EQ(afterRun, before);
    EXPECT_EQ(m_tree.Mode("site/locked.htm"), 0444u);
}

TEST_F(CompressFolderTest, ReadOnlyMeansOwnerBitClearOrNotWritable)
{
    // The owner's write bit counts for root too; group and others' bits do not matter.
    m_tree.Write("site/owner-bit-clear.htm", kPage);
    // 0464 clears the owner's write bit while letting the group write, and 0600 lets only the
    // owner write.
    m_tree.SetMode("site/owner-bit-clear.htm", 0464);
    m_tree.Write("site/only-owner-may-write.htm", kPage);
    m_tree.SetMode("site/only-owner-may-write.htm", 0600);
    Run(InPlace());
    EXPECT_EQ(Records(), (std::vector<std::string>{"only-owner-may-write.htm|site/|",
                                                   "owner-bit-clear.htm|site/|Read-Only"}));
    EXPECT_EQ(m_tree.Read("site/owner-bit-clear.htm"), kPage);
}

TEST_F(CompressFolderTest, ExtraFolderWithStructureMirrorsTheTreeAndCopiesTheRest)
{
    m_tree.Write("site/index.htm", kPage);
    m_tree.Write("site/logo.png", std::string("\x89PNG\0\x01\x02", 7));
    m_tree.Write("site/images/a.gif", "GIF89a");
    m_tree.Write("site/news/deep/p.html", kCrLfPage);
    m_tree.Write("site/.htaccess", "Deny from all\n");
    m_tree.Write("site/locked.txt", "keep");
    m_tree.SetMode("site/locked.txt", 0444);
    // Results and copies replace what the extra folder held, without asking.
    m_tree.Write("out/index.htm", "old result");
    m_tree.Write("out/logo.png", "old copy");
    const auto source = m_tree.Snapshot();

    // Only index.htm and p.html are compressed; the other files are copied, which neither counts
    // nor adds a record.
    EXPECT_EQ(Run(IntoExtra(true, true)), 2);
    auto after = m_tree.Snapshot();
    std::map<std::string, std::string> out;
    for (const auto& [path, bytes] : after) {
        if (path.starts_with("out/"))
            out[path] = bytes;
    }
    // The snapshot lists folders with a trailing slash and empty contents, and each copy keeps its
    // bytes, including the zero byte in logo.png.
    EXPECT_EQ(out, (std::map<std::string, std::string>{
                       {"out/", ""},
                       {"out/.htaccess", "Deny from all\n"},
                       {"out/images/", ""},
                       {"out/images/a.gif", "GIF89a"},
                       {"out/index.htm", Minified(kPage)},
                       {"out/locked.txt", "keep"},
                       {"out/logo.png", std::string("\x89PNG\0\x01\x02", 7)},
                       {"out/news/", ""},
                       {"out/news/deep/", ""},
                       {"out/news/deep/p.html", Minified(kCrLfPage)},
                   }));
    // The source side is untouched and the records name it.
    for (const auto& [path, bytes] : source) {
        if (path.starts_with("site/")) {
            EXPECT_EQ(after.at(path), bytes) << path;
        }
    }
    EXPECT_EQ(Records(), (std::vector<std::string>{"index.htm|site/|", "p.html|site/news/deep/|"}));
    // The copy of the read-only file keeps its 0444 mode.
    EXPECT_EQ(m_tree.Mode("out/locked.txt"), 0444u);
}

TEST_F(CompressFolderTest, ExtraFolderWithoutStructureCollectsEveryResultAtItsTop)
{
    m_tree.Write("site/a.htm", "<p>top</p>\n");
    m_tree.Write("site/sub/a.htm", "<p>sub</p>\n");
    m_tree.Write("site/sub/img.gif", "GIF");
    EXPECT_EQ(Run(IntoExtra(false, false)), 2);
    // The later file of the walk wins.
    EXPECT_EQ(m_tree.Read("out/a.htm"), Minified("<p>sub</p>\n"));
    // Without structure no subfolder is created, and without copy-all img.gif is not copied.
    EXPECT_FALSE(m_tree.Exists("out/sub"));
    EXPECT_FALSE(m_tree.Exists("out/img.gif"));

    // Copy-all without the extra folder copies nothing anywhere.
    CompressionOptions options = InPlace();
    options.m_bCopyAllFiles = 1;
    options.m_strExtraFolder = m_tree.Path("out2");
    Run(options);
    // Copy-all has no effect without the extra folder, so out2 is never created.
    EXPECT_FALSE(m_tree.Exists("out2"));
}

TEST_F(CompressFolderTest, StructureWithoutCopyAllGivesEmptyMirrors)
{
    m_tree.Write("site/images/a.gif", "GIF");
    m_tree.Write("site/x.htm", kPage);
    EXPECT_EQ(Run(IntoExtra(true, false)), 1);
    // The mirror folder is made even though nothing is written into it.
    EXPECT_TRUE(std::filesystem::is_directory(m_tree.Path("out/images")));
    EXPECT_FALSE(m_tree.Exists("out/images/a.gif"));
}

TEST_F(CompressFolderTest, LinksNeitherLoopNorTurnIntoFiles)
{
    m_tree.Write("site/real.htm", kPage);
    m_tree.Write("outside/other.htm", kPage);
    // loop points back to the tree root and would recurse forever if followed; elsewhere leads
    // outside site; alias.htm links to a file, broken.htm dangles and pipe.htm is a FIFO whose
    // name matches the filter.
    std::filesystem::create_directory_symlink("..", m_tree.Path("site/loop"));
    std::filesystem::create_directory_symlink(m_tree.Path("outside"), m_tree.Path("site/elsewhere"));
    std::filesystem::create_symlink("real.htm", m_tree.Path("site/alias.htm"));
    std::filesystem::create_symlink("missing.htm", m_tree.Path("site/broken.htm"));
    ASSERT_EQ(mkfifo(m_tree.Path("site/pipe.htm").c_str(), 0644), 0);

    // In place: the link stays a link, its target is compressed once as itself.
    EXPECT_EQ(Run(InPlace()), 1);
    EXPECT_EQ(Records(), std::vector<std::string>{"real.htm|site/|"});
    auto snapshot = m_tree.Snapshot();
    // The snapshot shows a link as "-> " followed by its target.
    EXPECT_EQ(snapshot.at("site/alias.htm"), "-> real.htm");
    EXPECT_EQ(snapshot.at("site/broken.htm"), "-> missing.htm");
    EXPECT_EQ(m_tree.Read("outside/other.htm"), kPage);

    // Into the extra folder a link to a file is handled as the file it points to.
    m_tree.Write("site/real.htm", kPage);
    // alias.htm now counts as its own file, while folder links are not followed and the FIFO is
    // not copied.
    EXPECT_EQ(Run(IntoExtra(true, true)), 2);
    EXPECT_EQ(Records(), (std::vector<std::string>{"alias.htm|site/|", "real.htm|site/|"}));
    snapshot = m_tree.Snapshot();
    EXPECT_EQ(snapshot.at("out/alias.htm"), Minified(kPage));
    EXPECT_EQ(snapshot.at("site/alias.htm"), "-> real.htm");
    EXPECT_FALSE(m_tree.Exists("out/loop"));
    EXPECT_FALSE(m_tree.Exists("out/elsewhere"));
    EXPECT_FALSE(m_tree.Exists("out/pipe.htm"));
}

TEST_F(CompressFolderTest, AwkwardNamesAndDeepTrees)
{
    // Names with a blank, a multi-byte character, a single byte above 0x7F, a newline, a leading
    // blank and a leading dash.
    const std::vector<std::string> names = {"with blank.htm", "caf\xc3\xa9.htm", "latin1-\xe9.htm", "line\nfeed.htm",
                                            " lead.htm", "-dash.htm"};
    for (const std::string& name : names)
        m_tree.Write("site/" + name, kPage);
    std::string deep = "site";
    // Sixty nested folders whose names contain blanks.
    for (int level = 0; level < 60; ++level)
        deep += "/level " + std::to_string(level);
    m_tree.Write(deep + "/bottom.htm", kPage);

    // One result for each odd name plus bottom.htm.
    EXPECT_EQ(Run(IntoExtra(true, false)), static_cast<int>(names.size()) + 1);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_tree.Read("out/" + name), Minified(kPage));
    }
    // substr(4) drops "site", so the mirror path starts with "out/level 0".
    EXPECT_EQ(m_tree.Read("out" + deep.substr(4) + "/bottom.htm"), Minified(kPage));
    // Byte order: " lead", "-dash", "caf\xc3\xa9", "latin1-\xe9", the "level 0" folder, ...
    ASSERT_EQ(m_job.m_statistics.size(), names.size() + 1);
    EXPECT_EQ(m_job.m_statistics[2].GetFileName(), "caf\xc3\xa9.htm");
    // The "level 0" folder is walked at its name's place among the files, so bottom.htm sits
    // between "latin1-" and "line\nfeed", at index 4.
    EXPECT_EQ(m_job.m_statistics[4].GetFileName(), "bottom.htm");
    EXPECT_EQ(m_job.m_statistics[4].GetFolder(), m_tree.Path(deep) + "/");
    EXPECT_EQ(m_job.m_statistics[5].GetFileName(), "line\nfeed.htm");
}

TEST_F(CompressFolderTest, MissingSourceFolderGivesAnEmptyRun)
{
    const int files = Run(InPlace());
    EXPECT_EQ(files, 0);
    // Zero files give 0.00% instead of a division by zero.
    EXPECT_EQ(CompressionJob::PercentText(m_job.Percentage(files)), "0.00%");
    EXPECT_TRUE(m_job.m_statistics.empty());
}

TEST_F(CompressFolderTest, EmptyFilesCountAndGiveAHundredPercent)
{
    m_tree.Write("site/empty.htm", "");
    const int files = Run(InPlace());
    EXPECT_EQ(files, 1);
    // An empty file gives a 100.00% ratio, both in its record and for the run.
    EXPECT_EQ(m_job.m_statistics.at(0).GetRatioText(), "100.00%");
    EXPECT_EQ(CompressionJob::PercentText(m_job.Percentage(files)), "100.00%");
}

TEST_F(CompressFolderTest, ExistingTemporaryFileNamesAreNeverTouched)
{
    m_tree.Write("site/a.htm", kPage);
    // Files named like temporary files; a run must neither change nor remove them, nor leave any
    // of its own behind.
    m_tree.Write("site/Temp2301.tmp", "mine");
    m_tree.Write("site/Temp1111.tmp", "mine too");
    m_tree.Write("out/Temp2301.tmp", "also mine");
    Run(InPlace());
    Run(IntoExtra(false, true));
    const auto snapshot = m_tree.Snapshot();
    EXPECT_EQ(snapshot.at("site/Temp2301.tmp"), "mine");
    EXPECT_EQ(snapshot.at("site/Temp1111.tmp"), "mine too");
    EXPECT_EQ(snapshot.at("out/Temp2301.tmp"), "mine"); // copied over by copy-all, as asked
    for (const auto& [path, bytes] : snapshot)
        EXPECT_EQ(path.find("Temp2301-"), std::string::npos) << "left behind: " << path;
    // site/, site/a.htm, the two temp-named files there, out/, out/a.htm and the two temp-named
    // copies.
    EXPECT_EQ(snapshot.size(), 8u);
}

TEST_F(CompressFolderTest, PermissionBitsAreKept)
{
    m_tree.Write("site/group.htm", kPage);
    m_tree.SetMode("site/group.htm", 0640);
    m_tree.Write("site/script.htm", kPage);
    m_tree.SetMode("site/script.htm", 0755);
    // Results in the extra folder and in-place replacements both keep the source's permission
    // bits.
    Run(IntoExtra(false, false));
    EXPECT_EQ(m_tree.Mode("out/group.htm"), 0640u);
    EXPECT_EQ(m_tree.Mode("out/script.htm"), 0755u);
    Run(InPlace());
    EXPECT_EQ(m_tree.Mode("site/group.htm"), 0640u);
    EXPECT_EQ(m_tree.Mode("site/script.htm"), 0755u);
    EXPECT_EQ(m_tree.Read("site/script.htm"), Minified(kPage));
}

TEST_F(CompressFolderTest, RunRefusesAnExtraFolderInsideTheSourceBeforeTouchingAnything)
{
    m_tree.Write("site/a.htm", kPage);
    CompressionOptions options = IntoExtra(true, true);
    options.m_strExtraFolder = m_tree.Path("site/out");
    const auto before = m_tree.Snapshot();
    // Refused before the walk starts, so no file is counted or announced.
    EXPECT_EQ(Run(options), 0);
    EXPECT_EQ(m_tree.Snapshot(), before);
    EXPECT_TRUE(m_progress.m_paths.empty());
}

TEST_F(CompressFolderTest, AFileThatVanishesIsRecordedAndTheRunGoesOn)
{
    // Deletes b.htm from the progress callback, after the walk has listed it but before it is
    // opened.
    class Vanishing : public CompressionProgress {
    public:
        void OnAboutToCompress(const std::string& path) override
        {
            if (path.ends_with("/b.htm"))
                unlink(path.c_str());
        }
    } vanishing;
    m_tree.Write("site/a.htm", kPage);
    m_tree.Write("site/b.htm", kPage);
    m_tree.Write("site/c.htm", kPage);
    const int files = m_job.Run(InPlace(), &vanishing);
    // b.htm is recorded with the system error, counted as failed and left out of the totals, and
    // c.htm is still compressed.
    EXPECT_EQ(files, 2);
    EXPECT_EQ(Records(), (std::vector<std::string>{"a.htm|site/|", "b.htm|site/|No such file or directory",
                                                   "c.htm|site/|"}));
    EXPECT_EQ(m_job.GetFailedCount(), 1);
    EXPECT_EQ(m_tree.Read("site/c.htm"), Minified(kPage));
    EXPECT_EQ(m_job.m_dTotalBefore, 2.0 * kPage.size());
}
