/*
 * Tests CompressionJob's static helpers and small pieces of its state, plus FileStatistic's text
 * accessors, with tables of named cases. Each row runs inside SCOPED_TRACE, so a failure names its
 * row. The folder check is tested twice: once on plain text, and once on a real temporary tree
 * that holds a symbolic link and a dot-dot path. The other tests set the job's totals or extension
 * list directly and compare the formatted texts and patterns it gives back.
 */
#include "engine/CompressionJob.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One row for IsExtraFolderInsideSource; `refused` is the expected result, true when the extra
// folder counts as the source itself or a place inside it.
struct FolderCheckCase {
    const char* name;
    std::string source;
    std::string extra;
    bool refused;
};

} // namespace

TEST(CompressionJobFolderCheck, TextTestIgnoresCaseAndFindsTheSourceAnywhere)
{
    // The expected results are what the test name promises. Letter case is ignored. "/srv/site2"
    // counts as inside "/srv/site", so no separator is needed after the source. An empty source is
    // inside every folder, and an empty extra folder is never refused.
    const FolderCheckCase cases[] = {
        {"subfolder", "/srv/site", "/srv/site/out", true},
        {"other letter case", "C:/Site", "c:/site/out", true},
        {"longer sibling name", "/srv/site", "/srv/site2", true},
        {"same folder", "/srv/site", "/srv/site", true},
        {"empty source is in everything", "", "/srv/out", true},
        {"empty extra folder", "/srv/site", "", false},
        {"unrelated folder", "/srv/site", "/srv/out", false},
        {"source below the extra folder", "/srv/site/pages", "/srv/site", false},
    };
    for (const FolderCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompressionJob::IsExtraFolderInsideSource(c.source, c.extra), c.refused);
    }
}

TEST(CompressionJobFolderCheck, ResolvedPathsCatchOtherSpellingsOfTheSource)
{
    TempTree tree({{"src/a.htm", "x"}});
    tree.MakeFolder("other");
    // "link" points at "src". The cases expect the check to see through it even when the rest of
    // the extra path, such as out/deeper, does not exist yet.
    std::filesystem::create_directory_symlink(tree.Path("src"), tree.Path("link"));
    const std::string source = tree.Path("src");
    const FolderCheckCase cases[] = {
        {"through a link, not yet existing", source, tree.Path("link/out/deeper"), true},
        {"the link itself", source, tree.Path("link"), true},
        {"dot-dot into the source", source, tree.Path("other/../src/out"), true},
        {"source given through the link", tree.Path("link"), tree.Path("src/out"), true},
        {"beside the source", source, tree.Path("other/out"), false},
    };
    for (const FolderCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompressionJob::IsExtraFolderInsideSource(c.source, c.extra), c.refused);
    }
}

TEST(CompressionJob, PercentageAndResultTexts)
{
    struct Case {
        const char* name;
        int files;
        double before, after;
        std::string percent;
    };
    // The cases show that Percentage is after divided by before, times 100, formatted with two
    // decimals. So 700/1000 gives 70.00%, 104/100 gives 104.00% and 1/3 gives 33.33%. With both
    // totals at zero, the result is 0.00% for no files and 100.00% once files exist.
    const Case cases[] = {
        {"no file", 0, 0, 0, "0.00%"},
        {"two files shrank", 2, 1000, 700, "70.00%"},
        {"every file empty", 3, 0, 0, "100.00%"},
        {"a file grew", 1, 100, 104, "104.00%"},
        {"rounding", 1, 3, 1, "33.33%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh job for each row keeps totals from an earlier row out of the result.
        CompressionJob job;
        job.m_dTotalBefore = c.before;
        job.m_dTotalAfter = c.after;
        EXPECT_EQ(CompressionJob::PercentText(job.Percentage(c.files)), c.percent);
    }
    EXPECT_EQ(CompressionJob::CountText(0), "Tersiva has compressed 0 files");
    EXPECT_EQ(CompressionJob::CountText(12345), "Tersiva has compressed 12345 files");
}

TEST(CompressionJob, BuildExtensionListSplitsAndTrims)
{
    struct Case {
        const char* name;
        std::string filter;
        std::vector<std::string> patterns;
    };
    // Filters split on ';' and each piece is trimmed of every kind of white space. Empty pieces
    // are kept, so ";*.htm;;" yields four patterns and an empty filter yields one empty pattern.
    const Case cases[] = {
        {"default", "*.html;*.htm;*.shtml;*.shtm", {"*.html", "*.htm", "*.shtml", "*.shtm"}},
        {"blanks around", "*.htm; *.html ;*.shtm", {"*.htm", "*.html", "*.shtm"}},
        {"all white space kinds", "\t*.a\r\n;\v\f*.b ", {"*.a", "*.b"}},
        {"empty pieces stay", ";*.htm;;", {"", "*.htm", "", ""}},
        {"no separator", "*.HTM", {"*.HTM"}},
        {"empty filter", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompressionJob job;
        // Building "*.old" first makes every row also check that a second call replaces the list
        // instead of appending to it.
        job.BuildExtensionList("*.old");
        job.BuildExtensionList(c.filter);
        std::vector<std::string> patterns;
        for (const ExtensionPattern& p : job.m_extensions)
            patterns.push_back(p.GetPattern());
        EXPECT_EQ(patterns, c.patterns);
    }
}

TEST(CompressionJob, ExtensionMatchingIsExactAndEmptyPatternsNeverMatch)
{
    CompressionJob job;
    // The ";;" places an empty pattern between the two others. Matching is exact and case
    // sensitive, and the empty query still finds nothing.
    job.BuildExtensionList("*.htm;;*");
    EXPECT_TRUE(job.m_extensions.Matches("*.htm"));
    EXPECT_FALSE(job.m_extensions.Matches("*.HTM"));
    EXPECT_FALSE(job.m_extensions.Matches("*.html"));
    EXPECT_TRUE(job.m_extensions.Matches("*")); // a file without extension
    EXPECT_FALSE(job.m_extensions.Matches(""));
}

TEST(CompressionJob, GetFolderName)
{
    // The last path component comes back with a slash added; a path ending in a slash gives the
    // empty text.
    const std::pair<std::string, std::string> cases[] = {
        {"/srv/site/news", "news/"},
        {"/srv/site/site.old", "site.old/"},
        {"relative", "relative/"},
        {"/srv/site/", ""},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(CompressionJob::GetFolderName(path), expected);
    }
}

TEST(FileStatistic, TextAccessors)
{
    // The expectations show sizes in units of 1024 bytes with two decimals, so 2048 gives "2.00"
    // and 1536 gives "1.50". The ratio is printed with a percent sign.
    const FileStatistic compressed("index.htm", "/srv/site/", 2048, 1536, 75.0, "");
    EXPECT_EQ(compressed.GetSizeBeforeText(), "2.00");
    EXPECT_EQ(compressed.GetSizeAfterText(), "1.50");
    EXPECT_EQ(compressed.GetRatioText(), "75.00%");
    EXPECT_EQ(compressed.GetFileName(), "index.htm");
    EXPECT_EQ(compressed.GetFolder(), "/srv/site/");
    EXPECT_EQ(compressed.GetError(), "");

    const FileStatistic readOnly("a.htm", "/srv/", 0, 0, 0, "Read-Only");
    EXPECT_EQ(readOnly.GetSizeBeforeText(), "0.00");
    EXPECT_EQ(readOnly.GetRatioText(), "0.00%");
    EXPECT_EQ(readOnly.GetError(), "Read-Only");
}
