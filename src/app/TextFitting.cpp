/*
 * Widens, in place, each direct child that shows one line of text and is narrower than its size
 * hint; position and height stay as they were.
 */
#include "app/TextFitting.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>

void WidenClippedTexts(QWidget* clientArea)
{
    const int nRightLimit = clientArea->width() - 2;
    for (QWidget* control : clientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* label = qobject_cast<QLabel*>(control);
        const bool bText = (label && !label->wordWrap() && label->pixmap().isNull()) || qobject_cast<QCheckBox*>(control);
        if (!bText)
            continue;
        const int nNeeded = control->sizeHint().width();
        if (nNeeded <= control->width())
            continue;
        // The max keeps a control from shrinking: in a 302-wide area the limit is 300, so a label
        // at x 300 gets min(needed, 0) and keeps its width.
        const int nWidth = std::max(control->width(), std::min(nNeeded, nRightLimit - control->x()));
        control->resize(nWidth, control->height());
    }
}
