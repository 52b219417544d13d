#include "results/ResultPresenter.h"

#include "results/CResultDlg.h"

#include <cmath>

namespace {

/// A run whose files were all empty divides 0 by 0; show it like a run
/// without files rather than as "nan%".
double ShownPercent(double percent)
{
    return std::isfinite(percent) ? percent : 0.0;
}

} // namespace

QString CompressionCountText(int fileCount)
{
    return QString::asprintf("Tersiva has compressed %d files", fileCount);
}

QString CompressionPercentText(double percent)
{
    return QString::asprintf("%.2f%%", ShownPercent(percent));
}

void ShowCompressionResult(QWidget* parent, int fileCount, double percent, const FileStatisticList& statistics)
{
    CResultDlg dlg(ShownPercent(percent), &statistics, parent);
    dlg.m_strCount = CompressionCountText(fileCount);
    dlg.m_strPercent = CompressionPercentText(percent);
    dlg.DoModal();
}
