/*
 * Turns pointer events on the hooked area into resizes of the window along its left, right and
 * bottom edges. EdgesAt finds the edges under the pointer, which set the pointer shape on each
 * move and pick the edges on a left press. A press first asks the platform for a system resize;
 * only when that is refused are the start point and geometry kept and the window resized by hand
 * on each move until the release.
 */
#include "chrome/CResizeBorder.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Bottom-right and top-left share the falling diagonal, bottom-left and top-right the rising one;
// any other set with a side edge gets the horizontal pointer.
Qt::CursorShape CursorFor(Qt::Edges edges)
{
    if (edges == (Qt::BottomEdge | Qt::RightEdge) || edges == (Qt::TopEdge | Qt::LeftEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::BottomEdge | Qt::LeftEdge) || edges == (Qt::TopEdge | Qt::RightEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

} // namespace

bool CResizeBorder::Attach(QWidget* area, QWidget* window)
{
    m_pWindow = window;
    m_edges = {};
    // Without tracking, moves arrive only while a button is held, so hovering over the border
    // would not change the pointer.
    if (area)
        area->setMouseTracking(true);
    return Hook(area);
}

Qt::Edges CResizeBorder::EdgesAt(const QPoint& areaPos) const
{
    Qt::Edges edges;
    auto* area = static_cast<QWidget*>(GetHookedWindow());
    if (!area || !m_pWindow || m_pWindow->isMaximized() || m_pWindow->minimumSize() == m_pWindow->maximumSize())
        return edges;
    const QPoint pos = area->mapTo(m_pWindow, areaPos);
    // Example: in a window 400 wide with kBorder 4, x 0..3 is the left edge and x 396..399 the
    // right; no top edge is reported.
    if (pos.x() < kBorder)
        edges |= Qt::LeftEdge;
    if (pos.x() >= m_pWindow->width() - kBorder)
        edges |= Qt::RightEdge;
    if (pos.y() >= m_pWindow->height() - kBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

void CResizeBorder::ResizeByHand(const QPoint& globalPos)
{
    const QPoint delta = globalPos - m_ptStart;
    // Every move starts again from the geometry at the press, so deltas never add up. QRect's
    // right and bottom are inclusive, hence the +1 and -1: with left 100, right 499 and a minimum
    // width of 200, the left edge stops at 300.
    QRect rc = m_rcStart;
    const QSize minimum = m_pWindow->minimumSize().expandedTo(QSize(2 * kBorder, 2 * kBorder));
    if (m_edges & Qt::LeftEdge)
        rc.setLeft(std::min(rc.left() + delta.x(), rc.right() + 1 - minimum.width()));
    if (m_edges & Qt::RightEdge)
        rc.setRight(std::max(rc.right() + delta.x(), rc.left() + minimum.width() - 1));
    if (m_edges & Qt::BottomEdge)
        rc.setBottom(std::max(rc.bottom() + delta.y(), rc.top() + minimum.height() - 1));
    m_pWindow->setGeometry(rc);
}

bool CResizeBorder::WindowProc(QEvent* event)
{
    auto* area = static_cast<QWidget*>(GetHookedWindow());
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_edges && m_bByHand) {
            ResizeByHand(mouse->globalPosition().toPoint());
            return true;
        }
        const Qt::Edges edges = EdgesAt(mouse->position().toPoint());
        if (edges)
            area->setCursor(CursorFor(edges));
        else
            area->unsetCursor();
        return Default();
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = EdgesAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !edges)
            return Default();
        QWindow* handle = m_pWindow->windowHandle();
        if (handle && handle->startSystemResize(edges))
            return true;
        m_edges = edges;
        m_bByHand = true;
        m_ptStart = mouse->globalPosition().toPoint();
        m_rcStart = m_pWindow->geometry();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_edges && m_bByHand) {
            m_edges = {};
            m_bByHand = false;
            return true;
        }
        return Default();
    default:
        return Default();
    }
}
