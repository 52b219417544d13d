#ifndef TERSIVA_ENGINE_FILESTATISTIC_H
#define TERSIVA_ENGINE_FILESTATISTIC_H

#include <string>
#include <vector>

/// What happened to one file of a run. Created with all six values at once
/// and never changed afterwards.
class FileStatistic {
public:
    FileStatistic(std::string fileName, std::string folder, double sizeBefore, double sizeAfter,
                  double ratio, std::string error);

    std::string GetFileName() const { return m_strFileName; }
    std::string GetFolder() const { return m_strFolder; }
    /// Kilobytes with two decimals ("%.2f" of bytes / 1024).
    std::string GetSizeBeforeText() const;
    std::string GetSizeAfterText() const;
    /// "%.2f%%" of the ratio.
    std::string GetRatioText() const;
    std::string GetError() const { return m_strError; }

    double GetSizeBefore() const { return m_dSizeBefore; }
    double GetSizeAfter() const { return m_dSizeAfter; }
    double GetRatio() const { return m_dRatio; }

private:
    std::string m_strFileName;
    std::string m_strFolder;
    double m_dSizeBefore;
    double m_dSizeAfter;
    double m_dRatio;
    std::string m_strError;
};

/// The records of one run, in the order the walk met their files.
using FileStatisticList = std::vector<FileStatistic>;

#endif
