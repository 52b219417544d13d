#ifndef TERSIVA_CHROME_CRESIZEBORDER_H
#define TERSIVA_CHROME_CRESIZEBORDER_H

#include "chrome/CMsgHook.h"

#include <QPoint>
#include <QRect>
#include <Qt>

class QWidget;

/// The resize border of a sizable window that has no window-manager frame:
/// hooked on the widget that fills the window below its caption, it turns
/// presses within a few pixels of the window's left, right and bottom edges
/// into a resize (the platform's system resize, or by hand where there is
/// none) and shows the matching pointer there.
class CResizeBorder : public CMsgHook {
public:
    /// How far from the window's edge the border reaches, in pixels.
    static constexpr int kBorder = 4;

    /// Hooks `area`, a child covering `window` below the caption.
    bool Attach(QWidget* area, QWidget* window);

    /// The window edges a point of the area (area coordinates) lies on.
    Qt::Edges EdgesAt(const QPoint& areaPos) const;
    bool IsResizingByHand() const { return m_edges && m_bByHand; }

    bool WindowProc(QEvent* event) override;

private:
    void ResizeByHand(const QPoint& globalPos);

    QWidget* m_pWindow = nullptr;
    Qt::Edges m_edges;
    bool m_bByHand = false;
    QPoint m_ptStart;
    QRect m_rcStart;
};

#endif
