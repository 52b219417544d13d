/*
 * Builds a picture widget only for an icon or bitmap control naming a known resource; each paint
 * then renders that picture anew at the widget's current size.
 */
#include "app/CPictureCtrl.h"

#include "app/ProgramArtwork.h"
#include "platform/gui/DialogTemplate.h"

#include <QPainter>

CPictureCtrl::CPictureCtrl(int resourceId, QWidget* parent)
    : QWidget(parent)
    , m_nResourceId(resourceId)
{
}

void CPictureCtrl::paintEvent(QPaintEvent*)
{
    // A 100x50 widget at ratio 2 renders 200x100 pixels, drawn back into 100x50 logical pixels.
    const qreal dpr = devicePixelRatioF();
    QPixmap pixmap = ProgramArtwork::Render(m_nResourceId, size() * dpr);
    if (pixmap.isNull())
        return;
    pixmap.setDevicePixelRatio(dpr);
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap);
}

QWidget* CPictureCtrl::CreateFor(const DialogControl& control, QWidget* parent)
{
    if (control.kind != "icon" && control.kind != "bitmap")
        return nullptr;
    bool bOk = false;
    const int resourceId = control.text.toInt(&bOk);
    if (!bOk || ProgramArtwork::ResourcePath(resourceId).isEmpty())
        return nullptr;
    return new CPictureCtrl(resourceId, parent);
}
