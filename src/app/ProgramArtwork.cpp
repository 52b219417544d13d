#include "app/ProgramArtwork.h"

#include <QPainter>
#include <QSvgRenderer>

// The qrc of res/ lives in a static library; make sure it is registered.
static void InitTersivaResources()
{
    Q_INIT_RESOURCE(tersiva);
}

QString ProgramArtwork::ResourcePath(int resourceId)
{
    switch (resourceId) {
    case kIconId: return QStringLiteral(":/icons/tersiva.svg");
    case kProductPictureId: return QStringLiteral(":/pictures/product.svg");
    default: return QString();
    }
}

QIcon ProgramArtwork::ProgramIcon()
{
    // Rendered here rather than left to an icon plugin, so that the icon does
    // not depend on which Qt plugins a machine has.
    QIcon icon;
    for (int nSize : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(Render(kIconId, QSize(nSize, nSize)));
    return icon;
}

QPixmap ProgramArtwork::Render(int resourceId, const QSize& size)
{
    const QString path = ResourcePath(resourceId);
    if (path.isEmpty() || size.isEmpty())
        return QPixmap();
    InitTersivaResources();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QPixmap();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize scaled = renderer.defaultSize().scaled(size, Qt::KeepAspectRatio);
    const QRect target(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    renderer.render(&painter, target);
    return pixmap;
}
