#ifndef TERSIVA_PLATFORM_GUI_DIALOGBUILDER_H
#define TERSIVA_PLATFORM_GUI_DIALOGBUILDER_H

#include "platform/gui/DialogTemplate.h"

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

/// Turns a DialogTemplate into child widgets of a dialog. Dialog units are
/// converted with the dialog font: x by the average character width / 4,
/// y by the font height / 8, so a dialog keeps its proportions with any font.
class DialogBuilder {
public:
    /// Creates the widget for one control, or returns nullptr to let the
    /// builder create its standard widget. Lets a dialog supply its own kinds
    /// (a chart area, an up-down control).
    using Factory = std::function<QWidget*(const DialogControl&, QWidget* parent)>;

    explicit DialogBuilder(const DialogTemplate& dlg);

    void SetFactory(Factory factory) { m_factory = std::move(factory); }

    /// Sets the font, title and fixed client size of `dialog` and creates every
    /// control at its place, in template (tab) order. Returns id -> widget for
    /// the controls that have an id.
    QHash<int, QWidget*> Build(QWidget* dialog);

    /// The dialog font: the template's family at its point size, with metric
    /// substitutes where the family is not installed.
    static QFont DialogFont(const DialogTemplate& dlg);

    /// Base units of a font: average character width and height in pixels, as
    /// the classic dialog manager measures them.
    static QSize BaseUnits(const QFont& font);

    /// Widens single-line labels and check boxes whose text the dialog font
    /// would clip, as far as the client area allows. The templates were measured
    /// with a narrower face than the substitutes available here, so a few texts
    /// need some pixels more than their dialog units give. Left-aligned texts
    /// grow to the right, right-aligned ones to the left, centred ones both ways.
    static void WidenClippedTexts(QWidget* clientArea);

    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    QSize ClientSize() const;
    const QFont& Font() const { return m_font; }

private:
    QWidget* CreateStandard(const DialogControl& control, QWidget* parent) const;

    DialogTemplate m_template;
    QFont m_font;
    QSize m_baseUnits;
    Factory m_factory;
};

#endif
