/*
 * Turns one record's sizes and ratio into text with two decimals, all through one snprintf helper
 * that writes into a 64-byte buffer.
 */
#include "engine/FileStatistic.h"

#include <cstdio>

namespace {

std::string Format(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

FileStatistic::FileStatistic(std::string fileName, std::string folder, double sizeBefore,
                             double sizeAfter, double ratio, std::string error)
    : m_strFileName(std::move(fileName))
    , m_strFolder(std::move(folder))
    , m_dSizeBefore(sizeBefore)
    , m_dSizeAfter(sizeAfter)
    , m_dRatio(ratio)
    , m_strError(std::move(error))
{
}

std::string FileStatistic::GetSizeBeforeText() const
{
    // The factor is exactly 1/1024, so a size of 2048 bytes shows as "2.00".
    return Format("%.2f", m_dSizeBefore * 0.0009765625);
}

std::string FileStatistic::GetSizeAfterText() const
{
    return Format("%.2f", m_dSizeAfter * 0.0009765625);
}

std::string FileStatistic::GetRatioText() const
{
    return Format("%.2f%%", m_dRatio);
}
