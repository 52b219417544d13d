#ifndef TERSIVA_APP_CPICTURECTRL_H
#define TERSIVA_APP_CPICTURECTRL_H

#include <QWidget>

struct DialogControl;

/// A picture control of a dialog template: shows one of the program's
/// pictures scaled into its rectangle, keeping the picture's proportions.
class CPictureCtrl : public QWidget {
    Q_OBJECT

public:
    CPictureCtrl(int resourceId, QWidget* parent = nullptr);
    int GetResourceId() const { return m_nResourceId; }

    /// The widget for a template's "icon" or "bitmap" control, whose text is
    /// the picture's resource number; nullptr for any other control.
    static QWidget* CreateFor(const DialogControl& control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nResourceId;
};

#endif
