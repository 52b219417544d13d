/*
 * Draws a horizontal bar chart from items appended by AddItem, with geometry from ChartGeometry
 * and shading from ChartDrawing. RecalcLayout derives the row height, label column width and
 * horizontal scale from the longest label and the current width. The draw helpers only read those
 * fields. paintEvent and Render both go through DrawChart, which paints the background, title
 * cell, scale text and grid, then each item's label and bar in index order. Later parts therefore
 * paint over earlier ones.
 */
#include "results/CChartWnd.h"

#include "results/ChartDrawing.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Target text cell height in pixels that CreateChartFont fits the chart font into.
constexpr int kCellHeight = 14;

} // namespace

CChartWnd::CChartWnd(QWidget* parent)
    : QWidget(parent)
    , m_font(CreateChartFont())
{
    // The paint handler fills every pixel itself; no erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

CChartWnd::~CChartWnd() = default;

QFont CChartWnd::CreateChartFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Light);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // The size is given as a cell height (ascent plus descent), which Qt has
    // no setter for: take the largest pixel size whose cell still fits.
    int pixelSize = kCellHeight;
    for (; pixelSize > 1; --pixelSize) {
        font.setPixelSize(pixelSize);
        if (QFontMetrics(font).height() <= kCellHeight)
            break;
    }
    font.setPixelSize(pixelSize);
    return font;
}

bool CChartWnd::SetRange(float min, float max, int divisions)
{
    m_fMin = min;
    m_fMax = max;
    // The negated test also rejects NaN bounds. Both bounds stay stored on failure while the
    // divisions keep their old value; SetRange(5, 5, 4) returns false with min and max both 5.
    if (!(max > min))
        return false;
    m_nDivisions = divisions;
    return true;
}

bool CChartWnd::AddItem(const QString& label, int value, QRgb colour)
{
    m_items.push_back({label, value, colour});
    const int index = ItemCount() - 1;
    // Strictly longer only: among labels of equal length the earliest counts.
    if (m_nLongestLabel == -1 || label.size() > m_items[m_nLongestLabel].label.size())
        m_nLongestLabel = index;
    return true;
}

bool CChartWnd::RecalcLayout()
{
    // Without items every layout field keeps its default.
    if (m_items.empty())
        return true;
    // Measured in the window's own font, not the chart font: the label
    // column is sized for that.
    const QFontMetrics metrics(font());
    const QString& label = m_items[m_nLongestLabel].label;
    const int height = metrics.height();
    // The row height only grows: a font shorter than the default 24 leaves it at 24.
    if (height > m_nRowHeight)
        m_nRowHeight = height;
    // Four pixels of slack: a label 56 pixels wide gives a 60-pixel column.
    m_nLabelWidth = metrics.horizontalAdvance(label) + 4;
    // Uses the width at this moment; a later resize keeps the old scale until RecalcLayout runs
    // again.
    m_fScaleX = ChartGeometry::ScaleFactor(width(), m_nLabelWidth, m_fMin, m_fMax);
    return true;
}

int CChartWnd::ScaleMarkX(int index) const
{
    return ChartGeometry::ScaleMarkX(m_nLabelWidth, m_fMin, m_fMax, m_fScaleX, index, m_nDivisions);
}

ChartRect CChartWnd::BarRect(int index) const
{
    return ChartGeometry::BarRect(m_nLabelWidth, ChartGeometry::RowTop(m_nTopMargin, m_nRowHeight, index),
                                  m_nRowHeight, m_fMin, m_fScaleX, m_items.at(index).value);
}

void CChartWnd::Render(QImage& image) const
{
    QPainter painter(&image);
    // The image is drawn in its own coordinates with no offset, clipped to both the image and the
    // widget.
    DrawChart(painter, image.rect() & rect());
}

QImage CChartWnd::RenderImage() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    Render(image);
    return image;
}

void CChartWnd::paintEvent(QPaintEvent* event)
{
    const QRect clip = event->rect() & rect();
    if (clip.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels, so a 100x50 clip at ratio 2 needs a 200x100 image; setting the ratio
    // keeps painter coordinates logical.
    QImage buffer(clip.size() * ratio, QImage::Format_RGB32);
    buffer.setDevicePixelRatio(ratio);
    {
        QPainter painter(&buffer);
        // Shifts widget coordinates so the clip's top-left corner lands on the buffer's origin.
        painter.translate(-clip.topLeft());
        DrawChart(painter, clip);
    }
    QPainter(this).drawImage(clip.topLeft(), buffer);
}

void CChartWnd::DrawChart(QPainter& painter, const QRect& clip) const
{
    if (clip.isEmpty())
        return;
    // The clip is in widget coordinates, which the caller's translation has already mapped onto
    // the target.
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawBackground(painter);
    if (m_items.empty())
        return;
    painter.setBackgroundMode(Qt::TransparentMode);
    // Index -1 paints the title text above the label column.
    DrawItemLabel(painter, -1);
    DrawScale(painter);
    DrawGrid(painter);
    for (int i = 0; i < ItemCount(); ++i) {
        DrawItemLabel(painter, i);
        DrawBar(painter, i);
    }
}

void CChartWnd::DrawBackground(QPainter& painter) const
{
    ChartDrawing::FillSolid(painter, 0, 0, width(), height(), m_clrBackground);
}

void CChartWnd::DrawScale(QPainter& painter) const
{
    painter.save();
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    for (int i = 0; i <= m_nDivisions; ++i) {
        const int x = ScaleMarkX(i);
        // Centred across x - 46 ... x + 50 and hanging from y = 2, so the text
        // stands centred on x + 2 above the grid line.
        const QRect cell(QPoint(x - 46, 2), QPoint(x + 50 - 1, 30 - 1));
        painter.save();
        // Intersecting keeps each mark's text inside both its cell and the current paint clip.
        painter.setClipRect(cell, Qt::IntersectClip);
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop,
                         ChartGeometry::ScaleMarkText(m_fMin, m_fMax, i, m_nDivisions));
        painter.restore();
    }
    painter.restore();
}

void CChartWnd::DrawGrid(QPainter& painter) const
{
    for (int i = 0; i <= m_nDivisions; ++i) {
        const int x = ScaleMarkX(i);
        // Lines start 4 pixels above the top margin, reaching up into the scale area, and run to
        // the bottom row of pixels.
        ChartDrawing::Draw3DLine(painter, QPoint(x, m_nTopMargin - 4), QPoint(x, height() - 1), m_clrGrid);
    }
}

void CChartWnd::DrawItemLabel(QPainter& painter, int index) const
{
    ChartRect cell{4, 0, m_nLabelWidth, m_nTopMargin};
    QString text = m_strTitle;
    int flags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignHCenter;
    if (index >= 0) {
        const int top = ChartGeometry::RowTop(m_nTopMargin, m_nRowHeight, index);
        cell = {4, top, m_nLabelWidth, top + m_nRowHeight};
        text = m_items[index].label;
        flags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignLeft;
    }
    // With the defaults the cell runs from x = 4 + 3 = 7 to 60 - 3 = 57.
    cell.left += m_nTextInset;
    cell.right -= m_nTextInset;
    // A label column too narrow for the inset leaves nothing to draw.
    if (cell.Width() <= 0 || cell.Height() <= 0)
        return;
    painter.save();
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    painter.setClipRect(cell.ToQRect(), Qt::IntersectClip);
    painter.drawText(cell.ToQRect(), flags, text);
    painter.restore();
}

void CChartWnd::DrawBar(QPainter& painter, int index) const
{
    ChartRect bar = BarRect(index);
    // White is passed as the bar's second colour next to the item's own.
    ChartDrawing::DrawShadedBar(painter, bar, m_items[index].colour, qRgb(255, 255, 255));
}
