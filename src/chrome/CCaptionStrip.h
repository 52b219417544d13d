#ifndef TERSIVA_CHROME_CCAPTIONSTRIP_H
#define TERSIVA_CHROME_CCAPTIONSTRIP_H

#include "chrome/CPaintTitle.h"

#include <QPoint>
#include <QWidget>

/// The title bar of a window that draws its own caption: a strip across the
/// top of the window that shows what its CPaintTitle renders and does what a
/// title bar does. Dragging moves the window (the platform's system move, or
/// by hand where the platform has none), the close button closes it as Esc
/// does, the icon or a right click opens the system menu, and on a sizable
/// window the strip's outer edges resize it.
class CCaptionStrip : public QWidget {
    Q_OBJECT

public:
    CCaptionStrip(CPaintTitle* painter, QWidget* window);

    /// nullptr when the painter has let go of the window; the strip then
    /// draws only the frame.
    void SetPainter(CPaintTitle* painter) { m_pPainter = painter; }
    CPaintTitle* GetPainter() const { return m_pPainter; }

    /// Repaints the caption in the given state.
    void ShowCaption(bool bActive);
    bool IsShownActive() const { return m_bShownActive; }

    /// Whether a window move by hand (no system move) is in progress.
    bool IsMovingByHand() const { return m_bMovingByHand; }

    /// Closes the window the way Esc does: reject() on a dialog.
    static void CloseWindow(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Qt::Edges EdgesAt(const QPoint& pos) const;
    void OpenSystemMenu(const QPoint& globalPos);
    void PressButton(CPaintTitle::CaptionButton button);

    CPaintTitle* m_pPainter;
    QWidget* m_pWindow;
    bool m_bShownActive = false;
    CPaintTitle::CaptionButton m_pressedButton = CPaintTitle::kNoButton;
    bool m_bPressedInside = false;
    bool m_bMovingByHand = false;
    QPoint m_ptGrabOffset;
};

#endif
