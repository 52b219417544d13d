#ifndef TERSIVA_PLATFORM_GUI_TEMPLATEDIALOG_H
#define TERSIVA_PLATFORM_GUI_TEMPLATEDIALOG_H

#include "platform/gui/DialogBuilder.h"
#include "platform/gui/DialogTemplate.h"

#include <QDialog>
#include <QHash>

/// A dialog built from a numbered template in res/dialogs. The controls are
/// created when the dialog is first run or created (DoModal or Create), then
/// OnInitDialog runs once, as the classic dialog manager does it. Esc, the
/// window's close button and reject() all end in OnCancel(); accept() ends
/// in OnOK().
///
/// The controls live in ClientArea(). A caption strip that the program draws
/// itself can be put above it with SetCaptionStrip(); the window then grows
/// by the strip's height and the controls keep their template positions.
class TemplateDialog : public QDialog {
    Q_OBJECT

public:
    /// The classic result and control numbers of OK and Cancel.
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    explicit TemplateDialog(int templateId, QWidget* parent = nullptr);
    ~TemplateDialog() override;

    /// Builds the controls if needed, runs OnInitDialog and shows the dialog
    /// modally. Returns the value passed to EndDialog.
    int DoModal();
    /// Builds the controls if needed, runs OnInitDialog and shows the dialog
    /// without blocking. Returns whether the dialog exists afterwards.
    bool Create();

    /// The control with this id, or nullptr.
    QWidget* GetDlgItem(int id) const { return m_controls.value(id, nullptr); }
    template <class T>
    T* Item(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }

    const DialogTemplate& Template() const { return m_template; }
    QWidget* ClientArea() const { return m_pClientArea; }
    /// Dialog units to pixels of the client area, with the dialog font.
    QRect MapDialogRect(int x, int y, int cx, int cy) const { return m_builder.MapDialogRect(x, y, cx, cy); }
    /// Size of the client area as the template gives it.
    QSize TemplateClientSize() const { return m_builder.ClientSize(); }

    /// Puts `strip` (owned by the dialog afterwards) above the client area,
    /// `height` pixels tall. Replaces an earlier strip.
    void SetCaptionStrip(QWidget* strip, int height);
    QWidget* CaptionStrip() const { return m_pCaptionStrip; }
    int CaptionHeight() const { return m_nCaptionHeight; }

    /// True once the controls exist.
    bool IsCreated() const { return m_bCreated; }

    void EndDialog(int result);

    void accept() override;
    void reject() override;

protected:
    /// Runs once after the controls were created; return value as the classic
    /// dialog manager: true lets it place the focus on the first tab stop.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    /// Lets a dialog supply the widget for a control (nullptr: standard one).
    virtual QWidget* CreateControl(const DialogControl& control, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;

private:
    void EnsureCreated();
    void LayOut();

    DialogTemplate m_template;
    DialogBuilder m_builder;
    QWidget* m_pClientArea = nullptr;
    QWidget* m_pCaptionStrip = nullptr;
    int m_nCaptionHeight = 0;
    QHash<int, QWidget*> m_controls;
    bool m_bCreated = false;
};

#endif
