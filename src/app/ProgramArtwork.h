#ifndef TERSIVA_APP_PROGRAMARTWORK_H
#define TERSIVA_APP_PROGRAMARTWORK_H

#include <QIcon>
#include <QPixmap>
#include <QString>

/// The program's own pictures, compiled in as SVG: icon 128 and bitmap 130.
class ProgramArtwork {
public:
    static constexpr int kIconId = 128;
    static constexpr int kProductPictureId = 130;

    /// ":/icons/tersiva.svg" for 128, ":/pictures/product.svg" for 130, empty otherwise.
    static QString ResourcePath(int resourceId);
    /// The program icon, rendered at the usual icon sizes.
    static QIcon ProgramIcon();
    /// Renders a picture into `size` pixels, keeping its proportions, centred
    /// on a transparent background. A null pixmap for an unknown id.
    static QPixmap Render(int resourceId, const QSize& size);
};

#endif
