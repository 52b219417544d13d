#ifndef TERSIVA_UPDATE_CVERSIONCHECKDLG_H
#define TERSIVA_UPDATE_CVERSIONCHECKDLG_H

#include "platform/gui/TemplateDialog.h"

#include <QString>

class QLabel;
class QProgressBar;

/// The small window that shows the update check's progress (template 135):
/// a text naming the current phase and a bar stepped once per phase. It
/// handles no input of its own; the check creates it modeless and destroys
/// it before the outcome is shown.
class CVersionCheckDlg : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 135;
    static constexpr int kIdProgress = 1021;
    static constexpr int kIdStatus = 1022;

    explicit CVersionCheckDlg(QWidget* parent = nullptr);

    /// Range of the bar; the bar starts at `nLower`, stepping by one.
    void SetRange(int nLower, int nUpper);
    /// Advances the bar by one step. A step past the end keeps the bar full
    /// instead of starting over from empty.
    void StepIt();
    /// Shows m_strStatus in the text control.
    void UpdateStatus();
    /// Draws the window now: the check blocks the event loop while it runs.
    void PaintNow();

    QProgressBar* GetProgressCtrl() const { return m_pProgressCtrl; }
    QLabel* GetStatusCtrl() const { return m_pStatusCtrl; }

    /// The phase text; empty until the first phase is shown.
    QString m_strStatus;

protected:
    bool OnInitDialog() override;

private:
    QProgressBar* m_pProgressCtrl = nullptr;
    QLabel* m_pStatusCtrl = nullptr;
};

#endif
