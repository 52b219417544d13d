/*
 * A child strip across the window's top that paints the frame and the CPaintTitle caption image,
 * and turns mouse input into title-bar actions. A left press on a caption button only records it.
 * mouseMoveEvent then keeps the pressed look in step with the pointer, and mouseReleaseEvent acts
 * only if the release lands on that same button. A press elsewhere tries a system resize at an
 * edge, then a system move, then a move by hand that follows m_ptGrabOffset until release.
 */
#include "chrome/CCaptionStrip.h"

#include "chrome/CSystemMenu.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

/// How close to the outer edge a press resizes a sizable window.
constexpr int kResizeBorder = 4;

} // namespace

CCaptionStrip::CCaptionStrip(CPaintTitle* painter, QWidget* window)
    : QWidget(window)
    , m_pPainter(painter)
    , m_pWindow(window)
{
    setObjectName(QStringLiteral("captionStrip"));
    // paintEvent fills the whole rectangle itself, so Qt does not need to clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Lets mouseMoveEvent set resize cursors while no button is held.
    setMouseTracking(true);
}

void CCaptionStrip::ShowCaption(bool bActive)
{
    m_bShownActive = bActive;
    update();
}

void CCaptionStrip::CloseWindow(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else if (window)
        window->close();
}

void CCaptionStrip::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    dc.fillRect(rect(), palette().color(QPalette::Window));
    // The strip is the top of the window, so it carries the top of the frame.
    CPaintTitle::DrawWindowFrame(dc, QRect(0, 0, width(), m_pWindow->height()), palette());
    if (!m_pPainter)
        return;
    const QRect caption = m_pPainter->GetCaptionRect();
    const QImage& image = m_pPainter->RenderCaption(m_bShownActive);
    if (caption.isEmpty() || image.isNull())
        return;
    dc.drawImage(caption.topLeft(), image);
    // Only a held button is drawn pressed, and only while the pointer is on it; the icon area has
    // no pressed look.
    if (m_pressedButton != CPaintTitle::kNoButton && m_pressedButton != CPaintTitle::kIconArea && m_bPressedInside) {
        const CPaintTitle::CaptionLayout layout = m_pPainter->GetCaptionLayout(caption.width(), caption.height());
        // Layout rectangles are relative to the caption, hence the translate.
        QRect rc = m_pressedButton == CPaintTitle::kCloseButton ? layout.rcClose
            : m_pressedButton == CPaintTitle::kMaximizeButton   ? layout.rcMaximize
                                                                : layout.rcMinimize;
        dc.translate(caption.topLeft());
        CPaintTitle::DrawCaptionButton(dc, rc, m_pressedButton, false, true, layout.bMaximized);
    }
}

Qt::Edges CCaptionStrip::EdgesAt(const QPoint& pos) const
{
    Qt::Edges edges;
    // Matching minimum and maximum sizes mean a fixed window, which gets no edges. On a strip 200
    // wide, a press at (198, 2) gives top and right.
    const bool sizable = m_pWindow->minimumSize() != m_pWindow->maximumSize();
    if (!sizable || m_pWindow->isMaximized())
        return edges;
    if (pos.y() < kResizeBorder)
        edges |= Qt::TopEdge;
    if (pos.x() < kResizeBorder)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - kResizeBorder)
        edges |= Qt::RightEdge;
    return edges;
}

void CCaptionStrip::OpenSystemMenu(const QPoint& globalPos)
{
    // Nothing opens unless the painter reports a system menu.
    if (m_pPainter && m_pPainter->HasSystemMenu())
        CSystemMenu::GetSystemMenu(m_pWindow)->popup(globalPos);
}

void CCaptionStrip::PressButton(CPaintTitle::CaptionButton button)
{
    switch (button) {
    case CPaintTitle::kCloseButton:
        CloseWindow(m_pWindow);
        break;
    case CPaintTitle::kMaximizeButton:
        if (m_pWindow->isMaximized())
            m_pWindow->showNormal();
        else
            m_pWindow->showMaximized();
        break;
    case CPaintTitle::kMinimizeButton:
        m_pWindow->showMinimized();
        break;
    default:
        break;
    }
}

void CCaptionStrip::mousePressEvent(QMouseEvent* event)
{
    if (!m_pPainter)
        return;
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        OpenSystemMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;

    const CPaintTitle::CaptionButton hit = m_pPainter->HitTest(pos);
    if (hit == CPaintTitle::kIconArea) {
        const QRect caption = m_pPainter->GetCaptionRect();
        // bottom() is the caption's last row, so +1 puts the menu just below it.
        OpenSystemMenu(mapToGlobal(QPoint(caption.left(), caption.bottom() + 1)));
        return;
    }
    if (hit != CPaintTitle::kNoButton) {
        m_pressedButton = hit;
        m_bPressedInside = true;
        update();
        return;
    }

    QWindow* handle = m_pWindow->windowHandle();
    const Qt::Edges edges = EdgesAt(pos);
    // startSystemResize and startSystemMove return false where the platform cannot do them, which
    // leads on to the next fallback.
    if (edges && handle && handle->startSystemResize(edges))
        return;
    if (handle && handle->startSystemMove())
        return;
    // No system move on this platform: follow the pointer ourselves.
    m_bMovingByHand = true;
    // Kept so that mouseMoveEvent can place the frame at the pointer minus this offset.
    m_ptGrabOffset = event->globalPosition().toPoint() - m_pWindow->frameGeometry().topLeft();
}

void CCaptionStrip::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_bMovingByHand) {
        m_pWindow->move(event->globalPosition().toPoint() - m_ptGrabOffset);
        return;
    }
    if (m_pressedButton != CPaintTitle::kNoButton && m_pPainter) {
        const bool inside = m_pPainter->HitTest(pos) == m_pressedButton;
        if (inside != m_bPressedInside) {
            m_bPressedInside = inside;
            update();
        }
        return;
    }
    const Qt::Edges edges = EdgesAt(pos);
    // Top with left or right gives a diagonal cursor, any other edge set with a side gives the
    // horizontal one, and top alone the vertical one.
    if (edges == (Qt::TopEdge | Qt::LeftEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::TopEdge | Qt::RightEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & Qt::TopEdge)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void CCaptionStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bMovingByHand = false;
    // Pressed state is cleared before the action runs, so the strip is at rest whatever the action
    // does to the window.
    const CPaintTitle::CaptionButton pressed = m_pressedButton;
    // Releasing away from the pressed button runs nothing; that is how a press is taken back.
    const bool inside = m_bPressedInside && m_pPainter
        && m_pPainter->HitTest(event->position().toPoint()) == pressed;
    m_pressedButton = CPaintTitle::kNoButton;
    m_bPressedInside = false;
    update();
    if (pressed != CPaintTitle::kNoButton && inside)
        PressButton(pressed);
}

void CCaptionStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_pPainter || event->button() != Qt::LeftButton)
        return;
    const CPaintTitle::CaptionButton hit = m_pPainter->HitTest(event->position().toPoint());
    // A double click on the icon closes the window, on the title it toggles
    // the maximised state of a window that can be maximised.
    if (hit == CPaintTitle::kIconArea && m_pPainter->HasSystemMenu()) {
        CloseWindow(m_pWindow);
    } else if (hit == CPaintTitle::kNoButton) {
        const QRect caption = m_pPainter->GetCaptionRect();
        const CPaintTitle::CaptionLayout layout = m_pPainter->GetCaptionLayout(caption.width(), caption.height());
        // Toggles only when the layout shows an active maximize button.
        if (!layout.rcMaximize.isEmpty() && !layout.bMaximizeInactive)
            PressButton(CPaintTitle::kMaximizeButton);
    } else {
        // Buttons, and the icon of a window without a system menu, treat the second click as a
        // fresh press.
        mousePressEvent(event);
    }
}
