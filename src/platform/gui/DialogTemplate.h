#ifndef TERSIVA_PLATFORM_GUI_DIALOGTEMPLATE_H
#define TERSIVA_PLATFORM_GUI_DIALOGTEMPLATE_H

#include <QString>
#include <QStringList>
#include <vector>

/// One control of a dialog template, in dialog units.
struct DialogControl {
    QString kind;       ///< label, button, defbutton, checkbox, groupbox, combo, edit, spin, ...
    int id = -1;        ///< control id; -1 for controls the code never addresses
    QString text;
    int x = 0, y = 0, cx = 0, cy = 0;
    QString name;       ///< object name the widget gets (tests find controls by it)
    QStringList flags;  ///< tabstop, sort, vscroll, autohscroll, right, center, ...

    bool HasFlag(const QString& flag) const { return flags.contains(flag); }
};

/// A dialog described once as data, the way a resource script does: caption,
/// size and font in dialog units, then the controls in tab order. Templates
/// live as text in res/dialogs and are compiled into the program.
struct DialogTemplate {
    int id = 0;
    QString caption;
    int cx = 0, cy = 0;
    int pointSize = 8;
    QString fontFamily;
    QStringList styles;  ///< caption, sysmenu, modalframe, sizing, appwindow, contexthelp, visible
    std::vector<DialogControl> controls;

    bool HasStyle(const QString& style) const { return styles.contains(style); }
    const DialogControl* FindControl(int controlId) const;

    /// Parses template text; on failure returns false and says why in `error`.
    static bool Parse(const QString& text, DialogTemplate* result, QString* error);
    /// The template compiled in as ":/dialogs/<id>.dlg", with ${VERSION} replaced
    /// by the program's version. Aborts on a missing or broken template: that is
    /// a build fault, not a user's.
    static DialogTemplate Load(int templateId);
};

#endif
