#ifndef TERSIVA_ENGINE_COMPRESSIONJOB_H
#define TERSIVA_ENGINE_COMPRESSIONJOB_H

#include "engine/CompressionOptions.h"
#include "engine/ExtensionList.h"
#include "engine/FileStatistic.h"

#include <string>

class CompressionProgress;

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
    ~CompressionJob();

    /// The folder check: true when the upper-cased extra folder text contains
    /// the upper-cased source folder text (an empty source is contained in
    /// everything), or when the extra folder resolves to the source folder or
    /// a folder below it.
    static bool IsExtraFolderInsideSource(const std::string& sourceFolder, const std::string& extraFolder);

    /// Builds m_extensions, empties m_statistics, zeroes the totals, creates
    /// the extra folder when asked, walks the source. Returns the file count.
    int Run(const CompressionOptions& options, CompressionProgress* progress);

    /// The new total size in percent of the old one (see the run's rules for
    /// no files and for every file empty).
    double Percentage(int fileCount) const;
    static std::string CountText(int fileCount);    ///< "Tersiva has compressed %d files"
    static std::string PercentText(double percent); ///< "%.2f%%"

    void BuildExtensionList(const std::string& filter);
    int CompressFolder(const std::string& folder, const std::string& destination);
    void CompressFile(const std::string& path, const std::string& destination);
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
    CompressionProgress* m_pProgress = nullptr;
    int m_nFailedFiles = 0;
};

#endif
