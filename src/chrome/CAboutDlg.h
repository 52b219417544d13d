#ifndef TERSIVA_CHROME_CABOUTDLG_H
#define TERSIVA_CHROME_CABOUTDLG_H

#include "chrome/CHyperLink.h"
#include "chrome/CPaintTitle.h"
#include "platform/gui/TemplateDialog.h"

/// The About dialog: product picture, name and version, copyright line and
/// the link to the maker's site. Run it modally on the caller's stack:
///
///     CAboutDlg dlg(this);
///     dlg.DoModal();
class CAboutDlg : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 100;
    static constexpr int IDC_LINK = 1004;
    /// Where the product picture comes from; without it the place stays empty.
    static constexpr const char* kProductPicture = ":/pictures/product.svg";

    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    CHyperLink& GetLink() { return m_link; }
    CPaintTitle& GetPaintTitle() { return m_paintTitle; }

protected:
    bool OnInitDialog() override;
    QWidget* CreateControl(const DialogControl& control, QWidget* parent) override;

private:
    // Declared in this order so that the painter lets go of the window
    // before the link lets go of its label.
    CHyperLink m_link;
    CPaintTitle m_paintTitle;
};

#endif
