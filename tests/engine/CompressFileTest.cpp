/*
 * Covers how CompressionJob treats single files: streaming large pages in blocks, the skip-line
 * count, finding the line-break style past a long first line, and recovering from disk faults. For
 * fault tests a FaultyDisk is handed to the job in place of the real file system and made to fail
 * one chosen operation, only for paths containing m_strOnly. Each fault case then checks that the
 * failing file leaves source and target as they were, leaves no temporary file behind and is
 * recorded with the system error text, while the other files are still compressed. Expected output
 * is always MinifyString applied to the whole page at once.
 */
#include "engine/CompressionJob.h"

#include "engine/HtmlMinifier.h"
#include "FaultyDisk.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Appends indented markup rows until the page holds at least lines * 40 bytes, adding a script
// block with a line comment after every 50th row; crLf picks CR LF line ends, so 20000 gives at
// least 800000 bytes.
std::string BigPage(std::size_t lines, bool crLf)
{
    std::string page;
    const char* eol = crLf ? "\r\n" : "\n";
    for (std::size_t i = 0; page.size() < lines * 40; ++i) {
        page += "  <div class=\"row\">\t<span>item " + std::to_string(i) + "</span> </div>" + eol;
        if (i % 50 == 0)
            page += std::string("<script>\n  var x = 1;   // note\n</script>") + eol;
    }
    return page;
}

// One injected failure: the operation that fails, the errno it reports and, for writes, a byte
// limit that is 0 for the "at once" case and 70000 for "midway".
struct FaultCase {
    const char* name;
    FaultyDisk::Fault fault;
    int error;
    std::size_t writeLimit;
};

// One case for each step a file passes through: opening the source, reading, creating the
// temporary file, writing, setting permission bits, closing and renaming.
const FaultCase kFaults[] = {
    {"source cannot be opened", FaultyDisk::Fault::Open, EACCES, 0},
    {"read error", FaultyDisk::Fault::Read, EIO, 0},
    {"temporary file cannot be created", FaultyDisk::Fault::Create, EACCES, 0},
    {"disk full at once", FaultyDisk::Fault::Write, ENOSPC, 0},
    {"disk full midway", FaultyDisk::Fault::Write, ENOSPC, 70000},
    {"permission bits cannot be set", FaultyDisk::Fault::SetMode, EPERM, 0},
    {"delayed write error at close", FaultyDisk::Fault::Close, EIO, 0},
    {"rename fails", FaultyDisk::Fault::Rename, EXDEV, 0},
};

} // namespace

TEST(CompressFile, StreamsLargeFilesInBlocksWithTheSameResultAsOneString)
{
    TempTree tree;
    const std::string lf = BigPage(20000, false);
    const std::string crLf = BigPage(20000, true);
    // The page must span more than three 64 KiB blocks so that block boundaries fall inside it.
    ASSERT_GT(lf.size(), 3u * 64 * 1024);
    tree.Write("site/lf.htm", lf);
    tree.Write("site/crlf.htm", crLf);
    CompressionOptions options;
    options.m_strSourceFolder = tree.Path("site");
    options.m_strExtensionFilter = "*.htm";
    // A nonzero skip count must give the same bytes whether the page is streamed or minified
    // whole.
    options.m_nSkipLines = 3;
    CompressionJob job;
    EXPECT_EQ(job.Run(options, nullptr), 2);
    EXPECT_TRUE(tree.Read("site/lf.htm") == HtmlMinifier::MinifyString(lf, 3));
    EXPECT_TRUE(tree.Read("site/crlf.htm") == HtmlMinifier::MinifyString(crLf, 3));
    // Index 1 is lf.htm because "crlf.htm" sorts before it.
    const FileStatistic& record = job.m_statistics.at(1);
    EXPECT_EQ(record.GetFileName(), "lf.htm");
    EXPECT_EQ(record.GetSizeBefore(), lf.size());
    EXPECT_EQ(record.GetSizeAfter(), HtmlMinifier::MinifyString(lf, 3).size());
    // The ratio is computed as 100.0 / before * after; EXPECT_DOUBLE_EQ uses the same order so
    // rounding matches.
    EXPECT_DOUBLE_EQ(record.GetRatio(), 100.0 / lf.size() * record.GetSizeAfter());
}

TEST(CompressFile, SkipCountIsComparedAsUnsigned)
{
    TempTree tree({{"site/a.htm", "<p>\n\t</p>\n  <b> </b>\n"}});
    CompressionOptions options;
    options.m_strSourceFolder = tree.Path("site");
    options.m_strExtensionFilter = "*.htm";
    // -1 in the signed option must act as 0xFFFFFFFF, a skip count covering every line, and not as
    // zero.
    options.m_nSkipLines = -1;
    CompressionJob job;
    job.Run(options, nullptr);
    EXPECT_EQ(tree.Read("site/a.htm"), HtmlMinifier::MinifyString("<p>\n\t</p>\n  <b> </b>\n", 0xFFFFFFFFu));
}

TEST(CompressFile, AFailureLeavesSourceAndTargetAsTheyWereAndTheRunGoesOn)
{
    const std::string page = BigPage(4000, false);
    // Every fault is tried both in place and with results written to an extra folder.
    for (const bool extra : {false, true}) {
        for (const FaultCase& c : kFaults) {
            SCOPED_TRACE(std::string(c.name) + (extra ? ", extra folder" : ", in place"));
            TempTree tree({{"site/a.htm", page}, {"site/b.htm", page}, {"site/c.htm", page}});
            if (extra)
                tree.Write("out/b.htm", "previous result");
            const auto before = tree.Snapshot();

            FaultyDisk disk;
            disk.m_fault = c.fault;
            disk.m_nErrno = c.error;
            disk.m_nWriteLimit = c.writeLimit;
            // The fault only hits paths containing "/b.htm", so a.htm and c.htm pass through
            // normally.
            disk.m_strOnly = "/b.htm";
            CompressionJob job(disk);
            CompressionOptions options;
            options.m_strSourceFolder = tree.Path("site");
            options.m_strExtensionFilter = "*.htm";
            options.m_bUseExtraFolder = extra;
            options.m_strExtraFolder = tree.Path("out");
            const int files = job.Run(options, nullptr);

            EXPECT_EQ(files, 2);
            EXPECT_EQ(job.GetFailedCount(), 1);
            ASSERT_EQ(job.m_statistics.size(), 3u);
            const FileStatistic& failed = job.m_statistics[1];
            EXPECT_EQ(failed.GetFileName(), "b.htm");
            EXPECT_EQ(failed.GetFolder(), tree.Path("site") + "/");
            EXPECT_EQ(failed.GetError(), std::strerror(c.error));
            EXPECT_EQ(failed.GetSizeAfter(), 0.0);
            // Only the two successful files add to the total, so a failed file contributes nothing
            // to the sizes.
            EXPECT_EQ(job.m_dTotalBefore, 2.0 * page.size());

            // Whole-page comparisons go through EXPECT_TRUE: a failure must not print 200 KB.
            const auto after = tree.Snapshot();
            EXPECT_TRUE(after.at("site/b.htm") == page);
            if (extra) {
                EXPECT_EQ(after.at("out/b.htm"), "previous result");
            }
            EXPECT_TRUE(after.at(extra ? "out/c.htm" : "site/c.htm") == HtmlMinifier::MinifyString(page, 0));
            // Nothing else appeared: no temporary file is left.
            std::size_t expectedEntries = before.size() + (extra ? 2 : 0);
            EXPECT_EQ(after.size(), expectedEntries);
        }
    }
}

TEST(CompressFile, ANotWritableFileCountsAsReadOnly)
{
    TempTree tree({{"site/a.htm", "<p> </p>"}});
    FaultyDisk disk;
    // The disk reports this file as not writable even though its mode bits allow writing.
    disk.m_notWritable.insert(tree.Path("site/a.htm"));
    CompressionJob job(disk);
    CompressionOptions options;
    options.m_strSourceFolder = tree.Path("site");
    options.m_strExtensionFilter = "*.htm";
    // A read-only file is recorded but counts neither as compressed nor as failed.
    EXPECT_EQ(job.Run(options, nullptr), 0);
    ASSERT_EQ(job.m_statistics.size(), 1u);
    EXPECT_EQ(job.m_statistics[0].GetError(), "Read-Only");
    EXPECT_EQ(job.GetFailedCount(), 0);
}

TEST(CompressFile, AFailedCopyIsRecordedAndTheRunGoesOn)
{
    TempTree tree({{"site/a.gif", "GIF"}, {"site/b.gif", "GIF"}, {"site/c.htm", "<p>x</p>"}});
    // A folder in the way of a copy makes the final rename fail, as the system would.
    tree.MakeFolder("out/a.gif");
    CompressionJob job;
    CompressionOptions options;
    options.m_strSourceFolder = tree.Path("site");
    options.m_strExtensionFilter = "*.htm";
    options.m_bUseExtraFolder = 1;
    options.m_bCopyAllFiles = 1;
    options.m_strExtraFolder = tree.Path("out");
    // c.htm is the one compressed file; the failed copy of a.gif is recorded and counted as
    // failed, while the copy of b.gif that succeeds adds no record.
    EXPECT_EQ(job.Run(options, nullptr), 1);
    EXPECT_EQ(job.GetFailedCount(), 1);
    ASSERT_EQ(job.m_statistics.size(), 2u);
    EXPECT_EQ(job.m_statistics[0].GetFileName(), "a.gif");
    EXPECT_EQ(job.m_statistics[0].GetError(), std::strerror(EISDIR));
    EXPECT_EQ(tree.Read("out/b.gif"), "GIF");
    EXPECT_EQ(job.m_statistics[1].GetFileName(), "c.htm");
}

TEST(CompressFile, FindsTheLineBreakStyleBeyondALongFirstLine)
{
    // A first line longer than a read block, with a script comment cut in it:
    // the style comes from a look-ahead, also when the CR ends a block.
    const std::string script = "<script>var a = 1; // tail\n</script>";
    struct Case {
        const char* name;
        std::size_t firstLine;
        const char* eol;
    } cases[] = {
        {"CR LF far ahead", 200000, "\r\n"},
        {"LF far ahead", 200000, "\n"},
        {"CR at the end of a look-ahead block", 2 * 65536 - 1, "\r\n"},
        {"LF at the end of a look-ahead block", 2 * 65536 - 1, "\n"},
        {"no line break at all", 150000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string page = "<script>var s = 'x'; // c\n";
        // Leading 'a's pad the page to one byte over firstLine, so after pop_back drops the '\n'
        // the line comment in the script stays open up to the chosen line break.
        page.insert(0, c.firstLine - page.size() + 1, 'a');
        page.pop_back();  // the first line is exactly c.firstLine bytes long
        ASSERT_EQ(page.size(), c.firstLine);
        // The empty eol of the last case leaves the whole page as one line.
        page += c.eol;
        page += script;
        page += c.eol;
        TempTree tree;
        tree.Write("site/a.htm", page);
        CompressionOptions options;
        options.m_strSourceFolder = tree.Path("site");
        options.m_strExtensionFilter = "*.htm";
        CompressionJob job;
        EXPECT_EQ(job.Run(options, nullptr), 1);
        EXPECT_TRUE(tree.Read("site/a.htm") == HtmlMinifier::MinifyString(page, 0));
    }
}
