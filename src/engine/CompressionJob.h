#ifndef TERSIVA_ENGINE_COMPRESSIONJOB_H
#define TERSIVA_ENGINE_COMPRESSIONJOB_H

#include "engine/CompressionOptions.h"
#include "engine/ExtensionList.h"
#include "engine/FileStatistic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CompressionProgress;
class DiskInterface;

/// The compression job: the run state and the operations that the main
/// dialog's Compress command and the batch command drive. The owner keeps one
/// job for its whole life; the records of a run stay in m_statistics until
/// the next run starts.
///
/// A front end runs a compression as:
///   if (CompressionJob::IsExtraFolderInsideSource(src, extra)) refuse;
///   int files = job.Run(options, &progress);
///   texts from CountText(files) and PercentText(Percentage(files)).
class CompressionJob {
public:
    CompressionJob();
    /// A job whose file calls go through `disk` (tests pass one that fails on
    /// purpose); `disk` must outlive the job.
    explicit CompressionJob(DiskInterface& disk);
    ~CompressionJob();
    CompressionJob(const CompressionJob&) = delete;
    CompressionJob& operator=(const CompressionJob&) = delete;

    /// The folder check: true when the upper-cased extra folder text contains
    /// the upper-cased source folder text (an empty source is contained in
    /// everything), or when the extra folder resolves to the source folder or
    /// a folder below it.
    static bool IsExtraFolderInsideSource(const std::string& sourceFolder, const std::string& extraFolder);

    /// Builds m_extensions, empties m_statistics, zeroes the totals, creates
    /// the extra folder when asked, walks the source. Returns the file count.
    /// As a last guard it writes nothing and returns 0 when the extra folder
    /// is in use and the folder check refuses it.
    int Run(const CompressionOptions& options, CompressionProgress* progress);

    /// The new total size in percent of the old one (see the run's rules for
    /// no files and for every file empty).
    double Percentage(int fileCount) const;
    static std::string CountText(int fileCount);    ///< "Tersiva has compressed %d files"
    static std::string PercentText(double percent); ///< "%.2f%%"

    /// Splits `filter` at ";" into trimmed patterns (empty ones included).
    void BuildExtensionList(const std::string& filter);
    /// Walks `folder` (entries in byte order of their names, links to folders
    /// not followed) and returns the number of files compressed there and below.
    int CompressFolder(const std::string& folder, const std::string& destination);
    /// Minifies one file into place (or into `destination`, which ends with
    /// "/", with the extra folder) and appends its record. True when the file
    /// was compressed and counts; false for a file that is no text file or
    /// that failed, which stays as it was and gets a record with the reason.
    bool CompressFile(const std::string& path, const std::string& destination);
    /// Last component of a folder path followed by "/".
    static std::string GetFolderName(const std::string& path);

    /// Files that failed during the last run (their records carry the error).
    int GetFailedCount() const { return m_nFailedFiles; }

    CompressionOptions m_options;
    ExtensionList m_extensions;
    double m_dTotalBefore = 0.0;
    double m_dTotalAfter = 0.0;
    FileStatisticList m_statistics;

private:
    enum class Outcome { Done, NotText, Failed };

    /// Folder part (ending with "/", or empty) and name part of a file path.
    static std::pair<std::string, std::string> SplitPath(const std::string& path);
    bool UsesExtraFolder() const;
    bool IsReadOnly(const std::string& path, std::uint32_t mode);
    /// Copies a file that is not compressed into the extra folder.
    void CopyFile(const std::string& path, const std::string& target);
    /// Streams the open file `in` (minified or as it is) into a new unique file
    /// beside `target` and renames it over `target` only when complete. On
    /// any failure `target` is untouched and the new file is gone. Closes `in`.
    Outcome ReplaceTarget(int in, std::uint32_t mode, std::uint32_t owner, std::uint32_t group,
                          const std::string& target, bool minify, std::uint64_t* sizeBefore,
                          std::uint64_t* sizeAfter, std::string* error);
    void RecordFailure(const std::string& path, const std::string& error);

    std::unique_ptr<DiskInterface> m_pOwnDisk;
    DiskInterface* m_pDisk;
    CompressionProgress* m_pProgress = nullptr;
    int m_nFailedFiles = 0;
    /// One read and one write block for the whole run, so memory does not
    /// grow with the size of the files.
    std::vector<char> m_readBuffer;
    std::vector<char> m_writeBuffer;
    /// Device and inode of the folders being walked, so that a folder reached
    /// again (a bind mount of its own ancestor) is not walked into.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_folderStack;
};

#endif
