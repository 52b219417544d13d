#ifndef TERSIVA_RESULTS_RESULTPRESENTER_H
#define TERSIVA_RESULTS_RESULTPRESENTER_H

#include "engine/FileStatistic.h"

#include <QString>

class QWidget;

/// "Tersiva has compressed %d files".
QString CompressionCountText(int fileCount);

/// "%.2f%%" of the percentage, with a point as decimal separator whatever
/// the locale. A percentage that is not a finite number shows as 0.00%.
QString CompressionPercentText(double percent);

/// Runs the result dialog of a compression run modally over `parent`:
/// `fileCount` files compressed, new total size `percent` of the old one
/// (0 when no file was compressed), and the run's records for the details
/// list. `statistics` is only read.
void ShowCompressionResult(QWidget* parent, int fileCount, double percent, const FileStatisticList& statistics);

#endif
