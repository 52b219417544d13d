#include "results/ChartDrawing.h"

#include <QPainter>
#include <algorithm>

namespace ChartDrawing {

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kShadowDark = qRgb(170, 170, 170);
const QRgb kShadowLight = qRgb(190, 190, 190);

/// A 1-pixel pen line from `from` up to, not including, `to`.
void PenLine(QPainter& painter, QPoint from, QPoint to, QRgb colour)
{
    if (from.x() == to.x()) {
        // Going down the end is excluded at the bottom, going up at the top.
        const int first = from.y() <= to.y() ? from.y() : to.y() + 1;
        const int last = from.y() <= to.y() ? to.y() : from.y() + 1;
        FillSolid(painter, from.x(), first, 1, last - first, colour);
        return;
    }
    if (from.y() == to.y()) {
        const int first = from.x() <= to.x() ? from.x() : to.x() + 1;
        const int last = from.x() <= to.x() ? to.x() : from.x() + 1;
        FillSolid(painter, first, from.y(), last - first, 1, colour);
        return;
    }
    // Sloped lines: Bresenham's steps, stopping before the end point.
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    while (x != to.x() || y != to.y()) {
        FillSolid(painter, x, y, 1, 1, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

/// An axis-parallel line of a 2-pixel pen, end points included. The pen
/// covers the pixel row (or column) before the line's coordinate and the
/// one on it.
void WideLine(QPainter& painter, QPoint from, QPoint to, QRgb colour)
{
    const int left = std::min(from.x(), to.x());
    const int right = std::max(from.x(), to.x());
    const int top = std::min(from.y(), to.y());
    const int bottom = std::max(from.y(), to.y());
    if (left == right)
        FillSolid(painter, left - 1, top, 2, bottom - top + 1, colour);
    else
        FillSolid(painter, left, top - 1, right - left + 1, 2, colour);
}

} // namespace

void FillSolid(QPainter& painter, int x, int y, int cx, int cy, QRgb colour)
{
    if (cx <= 0 || cy <= 0)
        return;
    painter.fillRect(QRect(x, y, cx, cy), QColor(colour));
}

void FillGradient(QPainter& painter, const ChartRect& rect, QRgb colour, QRgb highlight, bool mirrored)
{
    const int width = rect.Width();
    const int height = rect.Height();
    const int strip = ChartGeometry::GradientStripWidth(width);
    if (width < strip)
        return;
    const int strips = width / strip;
    for (int k = 1; k <= strips; ++k) {
        const int x = mirrored ? rect.right - k * strip : rect.left + (k - 1) * strip;
        FillSolid(painter, x, rect.top, strip, height,
                  ChartGeometry::GradientColor(colour, highlight, k * strip, width));
    }
}

void DrawShadedBar(QPainter& painter, ChartRect& rect, QRgb colour, QRgb highlight)
{
    rect = ChartGeometry::NormalizeBar(rect);
    const int third = rect.Width() / 3;
    FillGradient(painter, {rect.left, rect.top, rect.left + third, rect.bottom}, colour, highlight, true);
    FillGradient(painter, {rect.left + third, rect.top, rect.right, rect.bottom}, colour, highlight, false);

    // Outline: a 2-pixel pen along the bar's outermost pixels (right and
    // bottom lie just outside the bar), so the frame reaches one pixel out at
    // the left and the top and covers the fill's outer pixels.
    const int frameLeft = rect.left - 1;
    const int frameTop = rect.top - 1;
    const int frameWidth = rect.Width() + 1;
    const int frameHeight = rect.Height() + 1;
    FillSolid(painter, frameLeft, frameTop, frameWidth, 2, colour);
    FillSolid(painter, frameLeft, rect.bottom - 2, frameWidth, 2, colour);
    FillSolid(painter, frameLeft, frameTop, 2, frameHeight, colour);
    FillSolid(painter, rect.right - 2, frameTop, 2, frameHeight, colour);

    WideLine(painter, {rect.left, rect.bottom + 1}, {rect.right + 1, rect.bottom + 1}, kShadowDark);
    WideLine(painter, {rect.right + 1, rect.bottom + 1}, {rect.right + 1, rect.top}, kShadowDark);
    WideLine(painter, {rect.left + 1, rect.bottom + 2}, {rect.right + 2, rect.bottom + 2}, kShadowLight);
    WideLine(painter, {rect.right + 2, rect.bottom + 2}, {rect.right + 2, rect.top + 1}, kShadowLight);
}

void Draw3DLine(QPainter& painter, QPoint from, QPoint to, QRgb colour)
{
    const QPoint step = from.x() == to.x() ? QPoint(1, 0) : QPoint(0, 1);
    PenLine(painter, from, to, kWhite);
    PenLine(painter, from - step, to - step, colour);
    PenLine(painter, from + step, to + step, colour);
    PenLine(painter, from + 2 * step, to + 2 * step, kShadowDark);
}

} // namespace ChartDrawing
