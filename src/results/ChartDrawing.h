#ifndef TERSIVA_RESULTS_CHARTDRAWING_H
#define TERSIVA_RESULTS_CHARTDRAWING_H

#include "results/ChartGeometry.h"

#include <QColor>
#include <QPoint>

class QPainter;

/// The chart's drawing steps. All of them paint whole pixels only (no
/// antialiasing), so what they draw can be checked pixel by pixel.
namespace ChartDrawing {

/// Fills `cx` x `cy` pixels from (x, y) with `colour`.
void FillSolid(QPainter& painter, int x, int y, int cx, int cy, QRgb colour);

/// Fills `rect` with vertical strips GradientStripWidth() wide, moving from
/// the highlight toward `colour`. Not mirrored, the colour is reached at the
/// right end; mirrored, at the left end. When the width is no multiple of the
/// strip width, the last pixels at that far end stay unpainted.
void FillGradient(QPainter& painter, const ChartRect& rect, QRgb colour, QRgb highlight, bool mirrored);

/// A bar that shines at one third of its length, with a 2-pixel outline in
/// `colour` and a grey drop shadow below and to the right. Normalises `rect`
/// first (see ChartGeometry::NormalizeBar) and leaves it normalised.
void DrawShadedBar(QPainter& painter, ChartRect& rect, QRgb colour, QRgb highlight);

/// A grid line with a 3-D look: white on the line, `colour` one pixel to
/// either side, grey two pixels after it. The shift is along x for a vertical
/// line and along y otherwise. Like a classic pen line, `to` itself is not set.
void Draw3DLine(QPainter& painter, QPoint from, QPoint to, QRgb colour);

} // namespace ChartDrawing

#endif
