#ifndef TERSIVA_APP_CCOMPRESSINGDLG_H
#define TERSIVA_APP_CCOMPRESSINGDLG_H

#include "chrome/CPaintTitle.h"
#include "engine/CompressionProgress.h"
#include "platform/gui/TemplateDialog.h"

#include <QPointer>
#include <QString>

/// The small window that a compression run shows: "please wait" and the path
/// of the file being compressed. No close box, Esc and Cancel are ignored,
/// and its owner stays disabled while the window exists, so a run can
/// neither be interrupted nor started twice.
///
/// The window is not a child of its owner: disabling the owner would grey it
/// out too. It stays above the owner as its transient window instead.
class CCompressingDlg : public TemplateDialog, public CompressionProgress {
    Q_OBJECT

public:
    static constexpr int kIdd = 103;
    static constexpr int kIdFile = 1015;
    /// String 104.
    static constexpr int kIdsCaption = 104;

    /// `nCaptionId` 0 means 104, "Compressing".
    explicit CCompressingDlg(int nCaptionId = 0);
    ~CCompressingDlg() override;

    /// Disables `owner`'s window when it is enabled and shows this window.
    /// Returns whether the window exists afterwards.
    bool Create(QWidget* owner);
    /// Enables the owner again (when this window disabled it) and hides the window.
    void DestroyWindow();
    /// True between Create and DestroyWindow.
    bool IsWindowCreated() const { return m_bWindowCreated; }

    /// Enables the owner when this window disabled it, then forgets that it did.
    void ReEnableParent();

    /// m_strFile to control 1015 (false), or back (true). The control shows
    /// a path too long for it with "…" in its middle.
    void UpdateData(bool bSaveAndValidate);
    /// Processes every pending event of the program, then returns.
    void PumpMessages();

    /// Before each file: shows its path and lets pending events through.
    void OnAboutToCompress(const std::string& path) override;

    QString m_strFile;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    QWidget* CreateControl(const DialogControl& control, QWidget* parent) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_nCaptionId;
    QPointer<QWidget> m_pOwner;
    bool m_bParentDisabled = false;
    bool m_bWindowCreated = false;
    CPaintTitle m_paintTitle;
};

#endif
