#ifndef TERSIVA_RESULTS_CHARTGEOMETRY_H
#define TERSIVA_RESULTS_CHARTGEOMETRY_H

#include <QColor>
#include <QRect>
#include <QString>

/// A rectangle in the classic form: right and bottom lie just outside it, so
/// width = right - left. The chart's arithmetic is written in this form; an
/// empty or inverted rectangle is a valid value here, unlike in QRect.
struct ChartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const ChartRect&) const = default;
};

/// The integer pixel geometry of the bar chart, kept apart from painting so
/// that every number the chart draws with can be checked on its own.
namespace ChartGeometry {

/// Width of the free band right of the scale's maximum.
constexpr int kRightMargin = 24;
/// Gap between the label column and the scale's minimum.
constexpr int kScaleGap = 4;

/// Converts to int by truncation toward zero, saturating far outside any
/// screen so that huge or non-finite values cannot overflow (NaN gives 0).
int TruncToPixels(double value);

/// Pixels per value unit for a client `clientWidth` wide; 0 when the range is
/// empty or inverted, which leaves every mark and bar at the scale's start.
float ScaleFactor(int clientWidth, int labelWidth, float min, float max);

/// x of scale mark `index` (0 ... divisions).
int ScaleMarkX(int labelWidth, float min, float max, float scaleX, int index, int divisions);

/// The value scale mark `index` stands for, truncated toward zero.
int ScaleMarkValue(float min, float max, int index, int divisions);

/// The mark's text: its value and a percent sign ("60%").
QString ScaleMarkText(float min, float max, int index, int divisions);

/// Row `row` (from 0) runs from RowTop to RowTop + rowHeight.
int RowTop(int topMargin, int rowHeight, int row);

/// The bar of a value in the row starting at `rowTop`, before DrawShadedBar
/// normalises it (a value at or below the minimum gives a width of 0 or less).
ChartRect BarRect(int labelWidth, int rowTop, int rowHeight, float min, float scaleX, int value);

/// The rectangle DrawShadedBar paints: a width of 0 or less becomes 2 pixels;
/// otherwise a height of 0 or less grows 2 pixels upward.
ChartRect NormalizeBar(ChartRect rect);

/// Width of one gradient strip over `width` pixels: a 128th, at least 1.
int GradientStripWidth(int width);

/// Colour of the gradient at `t` of `width` pixels: each channel moves from
/// the highlight toward `colour` and reaches it at t == width. Channels are
/// computed as highlight + (colour - highlight) * t / width with the quotient
/// truncated toward zero.
QRgb GradientColor(QRgb colour, QRgb highlight, int t, int width);

} // namespace ChartGeometry

#endif
