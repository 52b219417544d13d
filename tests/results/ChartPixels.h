#ifndef TERSIVA_TESTS_RESULTS_CHARTPIXELS_H
#define TERSIVA_TESTS_RESULTS_CHARTPIXELS_H

#include <QColor>
#include <QImage>

/// The colours the chart paints with, as the tests expect them.
namespace ChartPixels {

const QRgb kBackground = qRgb(255, 255, 212);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGrey170 = qRgb(170, 170, 170);
const QRgb kGrey190 = qRgb(190, 190, 190);
const QRgb kBlue = qRgb(0, 52, 160);

/// The opaque colour at (x, y).
inline QRgb Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}

} // namespace ChartPixels

#endif
