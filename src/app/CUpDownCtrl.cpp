/*
 * Builds a spin control from two auto-repeating arrow buttons stacked in its own rectangle. Both
 * buttons, and Up/Down keys caught by an event filter on the buddy field, go through Step. Step
 * clamps to the range and writes the result back into the buddy through SetPos. Neither the
 * control nor its buttons take focus, so the buddy keeps the caret while stepping.
 */
#include "app/CUpDownCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

CUpDownCtrl::CUpDownCtrl(QWidget* parent)
    : QWidget(parent)
    , m_pUpButton(new QToolButton(this))
    , m_pDownButton(new QToolButton(this))
{
    for (QToolButton* button : {m_pUpButton, m_pDownButton}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // The buttons are only a few pixels tall; the style's margins would hide the arrows.
        button->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
    }
    m_pUpButton->setObjectName(QStringLiteral("upButton"));
    m_pDownButton->setObjectName(QStringLiteral("downButton"));
    m_pUpButton->setArrowType(Qt::UpArrow);
    m_pDownButton->setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::NoFocus);
    connect(m_pUpButton, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_pDownButton, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CUpDownCtrl::SetBuddy(QLineEdit* buddy, bool bAlignRight)
{
    // The old buddy loses the filter, so its arrow keys no longer step this control.
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (!m_pBuddy)
        return;
    m_pBuddy->installEventFilter(this);
    if (bAlignRight) {
        const QRect field = m_pBuddy->geometry();
        // The control takes at most half the field's width; e.g. a 16-pixel control on a 60-pixel
        // field leaves the field 44 wide and sits at x+44.
        const int nWidth = std::min(width(), field.width() / 2);
        m_pBuddy->setGeometry(field.x(), field.y(), field.width() - nWidth, field.height());
        setGeometry(field.right() + 1 - nWidth, field.y(), nWidth, field.height());
    }
}

void CUpDownCtrl::SetRange(int nLower, int nUpper)
{
    // Swapped bounds are accepted; the position is clamped into the new range but the buddy text
    // is not rewritten.
    m_nLower = std::min(nLower, nUpper);
    m_nUpper = std::max(nLower, nUpper);
    m_nPos = Clamp(m_nPos);
}

void CUpDownCtrl::SetPos(int nPos)
{
    m_nPos = Clamp(nPos);
    if (m_pBuddy)
        m_pBuddy->setText(QString::number(m_nPos));
}

void CUpDownCtrl::Step(int nDelta)
{
    // E.g. range 0..100 with the field showing 250: Clamp gives 100 and one step down gives 99.
    int nStart = m_nPos;
    if (m_pBuddy) {
        bool bOk = false;
        const int nShown = m_pBuddy->text().trimmed().toInt(&bOk);
        if (bOk)
            nStart = nShown;
    }
    // A field above the range steps down from the top end, not from its own value.
    SetPos(Clamp(Clamp(nStart) + nDelta));
}

int CUpDownCtrl::Clamp(int nValue) const
{
    return std::clamp(nValue, m_nLower, m_nUpper);
}

bool CUpDownCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Step(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CUpDownCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int nUpper = height() / 2;
    m_pUpButton->setGeometry(0, 0, width(), nUpper);
    m_pDownButton->setGeometry(0, nUpper, width(), height() - nUpper);
}
