#ifndef TERSIVA_CHROME_COLORREF_H
#define TERSIVA_CHROME_COLORREF_H

#include <QColor>
#include <cstdint>

/// A 32-bit colour number as the chrome classes keep their colours: red in
/// the low byte, then green, then blue. All bits set (-1) marks "automatic"
/// or "system colour" where an operation says so.
using ColorRef = std::uint32_t;

constexpr ColorRef kColorDefault = 0xFFFFFFFFu;

constexpr ColorRef Rgb(int red, int green, int blue)
{
    return static_cast<ColorRef>(red & 0xFF) | (static_cast<ColorRef>(green & 0xFF) << 8)
        | (static_cast<ColorRef>(blue & 0xFF) << 16);
}

constexpr int RedOf(ColorRef color) { return static_cast<int>(color & 0xFF); }
constexpr int GreenOf(ColorRef color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef color) { return static_cast<int>((color >> 16) & 0xFF); }

inline QColor ToQColor(ColorRef color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

inline ColorRef FromQColor(const QColor& color)
{
    return Rgb(color.red(), color.green(), color.blue());
}

#endif
