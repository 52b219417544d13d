#include "results/ChartGeometry.h"

#include <cmath>

namespace ChartGeometry {

namespace {

// Far beyond any screen, yet small enough that sums of a few of these never
// overflow an int.
constexpr double kPixelLimit = 1 << 24;

int Channel(int colour, int highlight, int t, int width)
{
    // Formed in 64 bits: the product overflows an int for widths near the limit.
    return highlight + static_cast<int>(static_cast<long long>(colour - highlight) * t / width);
}

} // namespace

int TruncToPixels(double value)
{
    if (std::isnan(value))
        return 0;
    if (value > kPixelLimit)
        return static_cast<int>(kPixelLimit);
    if (value < -kPixelLimit)
        return -static_cast<int>(kPixelLimit);
    return static_cast<int>(value);
}

float ScaleFactor(int clientWidth, int labelWidth, float min, float max)
{
    if (!(max > min))
        return 0.0f;
    return static_cast<float>((clientWidth - labelWidth - kRightMargin) / static_cast<double>(max - min));
}

int ScaleMarkX(int labelWidth, float min, float max, float scaleX, int index, int divisions)
{
    if (divisions <= 0)
        return labelWidth + kScaleGap;
    // Single precision on purpose: the range and the scale are floats, and the
    // marks must land on the same pixels as the bars computed from them.
    const float offset = (max - min) * scaleX * index / divisions;
    return labelWidth + kScaleGap + TruncToPixels(offset);
}

int ScaleMarkValue(float min, float max, int index, int divisions)
{
    if (divisions <= 0)
        return TruncToPixels(min);
    return TruncToPixels(min + (max - min) * index / divisions);
}

QString ScaleMarkText(float min, float max, int index, int divisions)
{
    return QString::asprintf("%d%%", ScaleMarkValue(min, max, index, divisions));
}

int RowTop(int topMargin, int rowHeight, int row)
{
    return topMargin + row * rowHeight;
}

ChartRect BarRect(int labelWidth, int rowTop, int rowHeight, float min, float scaleX, int value)
{
    ChartRect bar;
    bar.left = labelWidth + kScaleGap + 1;
    bar.top = rowTop + 4;
    bar.right = labelWidth + kScaleGap + TruncToPixels((value - min) * scaleX);
    bar.bottom = rowTop + rowHeight - 4;
    return bar;
}

ChartRect NormalizeBar(ChartRect rect)
{
    if (rect.Width() <= 0)
        rect.right = rect.left + 2;
    else if (rect.Height() <= 0)
        rect.top -= 2;
    return rect;
}

int GradientStripWidth(int width)
{
    return width / 128 > 1 ? width / 128 : 1;
}

QRgb GradientColor(QRgb colour, QRgb highlight, int t, int width)
{
    if (width <= 0)
        return colour;
    return qRgb(Channel(qRed(colour), qRed(highlight), t, width),
                Channel(qGreen(colour), qGreen(highlight), t, width),
                Channel(qBlue(colour), qBlue(highlight), t, width));
}

} // namespace ChartGeometry
