#ifndef TERSIVA_RESULTS_CCHARTWND_H
#define TERSIVA_RESULTS_CCHARTWND_H

#include "results/ChartGeometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

/// A small horizontal bar chart: one row per bar, a label at the left and a
/// shaded bar measured against a value scale along the top, over a 3-D grid.
/// It takes no input. Call SetRange, AddItem once per bar, then RecalcLayout;
/// the layout holds for the client size at that moment.
///
/// Every paint draws the whole chart into an off-screen image and copies it
/// in one step; the background is never erased beforehand, so it never
/// flickers.
class CChartWnd : public QWidget {
    Q_OBJECT

public:
    explicit CChartWnd(QWidget* parent = nullptr);
    ~CChartWnd() override;

    /// Stores both bounds; takes `divisions` and returns true only when max
    /// is greater than min.
    bool SetRange(float min, float max, int divisions);
    /// Appends a bar. Items can be neither changed nor removed afterwards.
    bool AddItem(const QString& label, int value, QRgb colour);
    /// Sizes the row height, label column and scale for the current client
    /// width. Does nothing without items. Always returns true.
    bool RecalcLayout();

    /// Draws the chart over `image`, whose pixel (0, 0) is the client area's
    /// top-left corner. Needs no window, so the chart can be drawn anywhere.
    void Render(QImage& image) const;
    /// The chart at its current size.
    QImage RenderImage() const;

    int Divisions() const { return m_nDivisions; }
    float Min() const { return m_fMin; }
    float Max() const { return m_fMax; }
    float ScaleX() const { return m_fScaleX; }
    int LongestLabel() const { return m_nLongestLabel; }
    int LabelWidth() const { return m_nLabelWidth; }
    int TopMargin() const { return m_nTopMargin; }
    int RowHeight() const { return m_nRowHeight; }
    int TextInset() const { return m_nTextInset; }
    const QString& Title() const { return m_strTitle; }
    const QFont& ChartFont() const { return m_font; }
    QRgb BackgroundColor() const { return m_clrBackground; }
    QRgb GridColor() const { return m_clrGrid; }
    int ItemCount() const { return static_cast<int>(m_items.size()); }
    int ItemValue(int index) const { return m_items.at(index).value; }
    QString ItemLabel(int index) const { return m_items.at(index).label; }
    QRgb ItemColor(int index) const { return m_items.at(index).colour; }

    /// x of scale mark `index` in the current layout.
    int ScaleMarkX(int index) const;
    /// The bar rectangle of item `index` before normalisation.
    ChartRect BarRect(int index) const;

    /// The chart's font: Arial (or its metric twin), light, in cells 14
    /// pixels high.
    static QFont CreateChartFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct ChartItem {
        QString label;
        int value = 0;
        QRgb colour = 0;
    };

    void DrawChart(QPainter& painter, const QRect& clip) const;
    void DrawBackground(QPainter& painter) const;
    void DrawScale(QPainter& painter) const;
    void DrawGrid(QPainter& painter) const;
    /// Index -1 draws the title cell above the label column.
    void DrawItemLabel(QPainter& painter, int index) const;
    void DrawBar(QPainter& painter, int index) const;

    int m_nDivisions = 4;
    float m_fMin = 0.0f;
    float m_fMax = 24.0f;
    float m_fScaleX = 1.0f;
    int m_nLongestLabel = -1;
    int m_nLabelWidth = 60;
    int m_nTopMargin = 24;
    int m_nRowHeight = 24;
    int m_nTextInset = 3;
    QString m_strTitle = QStringLiteral("User");
    std::vector<ChartItem> m_items;
    QFont m_font;
    QRgb m_clrBackground = qRgb(255, 255, 212);
    QRgb m_clrGrid = qRgb(0, 128, 0);
};

#endif
