#ifndef TERSIVA_APP_CMAINDLG_H
#define TERSIVA_APP_CMAINDLG_H

#include "app/CCompressingDlg.h"
#include "chrome/CPaintTitle.h"
#include "engine/CompressionJob.h"
#include "engine/CompressionOptions.h"
#include "platform/gui/TemplateDialog.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <string>

class CUpDownCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

/// The program's main dialog (template 102): the options of the next run,
/// the three histories, and every command of the program. It loads the
/// settings while it opens and saves them once, when it is closed (Close
/// button, Esc or the window's close button). It owns the compression job,
/// so the records of the last run stay until the next run or the close.
class CMainDlg : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 102;
    static constexpr int kIdSourceFolder = 1000;
    static constexpr int kIdBrowseSource = 1001;
    static constexpr int kIdCompress = 1002;
    static constexpr int kIdInfo = 1003;
    static constexpr int kIdBrowseExtra = 1004;
    static constexpr int kIdExtensionFilter = 1005;
    static constexpr int kIdUseExtraFolder = 1010;
    static constexpr int kIdExtraFolder = 1011;
    static constexpr int kIdCopyFolderStructure = 1012;
    static constexpr int kIdCopyAllFiles = 1026;
    static constexpr int kIdCheckVersion = 1029;
    static constexpr int kIdSkipLines = 1030;
    static constexpr int kIdSkipLinesSpin = 1031;
    /// System command of the "About Tersiva..." item.
    static constexpr int kIdmAboutBox = 16;
    /// A history keeps this many entries once it has reached them.
    static constexpr int kHistorySize = 10;
    static constexpr int kSkipLinesMin = 0;
    static constexpr int kSkipLinesMax = 100000;
    static constexpr int kSpinMax = 10000;

    /// `commandLineFolder` replaces the stored source folder when not empty.
    explicit CMainDlg(const QString& commandLineFolder = QString(), QWidget* parent = nullptr);
    ~CMainDlg() override;

    /// Reads the controls into the values (true) or refreshes the controls
    /// from them (false). A failed reading (only the skip count can fail)
    /// has shown its prompt and returns false; the values of the controls
    /// before the skip count are taken over all the same.
    bool UpdateData(bool bSaveAndValidate = true);

    /// The values as the options of a run.
    CompressionOptions GetOptions() const;
    const FileStatisticList& GetStatistics() const { return m_job.m_statistics; }
    const CompressionJob& GetJob() const { return m_job; }
    CCompressingDlg& GetCompressingDlg() { return m_compressingDlg; }

    /// System command `nId` (from the caption's system menu): 16 opens the
    /// About dialog; others are not ours.
    void OnSysCommand(int nId);

    // Commands and notifications, each connected once when the controls exist.
    void OnCompress();
    void OnBrowseSourceFolder();
    void OnBrowseExtraFolder();
    void OnInfo();
    void OnCheckForNewVersion();
    void OnUseExtraFolderClicked();
    void OnCopyFolderStructureClicked();
    void OnSourceFolderEdited();
    void OnExtraFolderEdited();
    void OnFilterSelEndOk();
    void OnFilterKillFocus();
    void OnSourceFolderKillFocus();
    void OnSourceFolderSelEndOk();
    void OnExtraFolderKillFocus();
    void OnExtraFolderSelEndOk();

    // The data-exchange values: the options of the next run.
    std::string m_strSourceFolder;
    std::string m_strExtensionFilter;
    int m_bUseExtraFolder = 0;
    std::string m_strExtraFolder;
    int m_bCopyFolderStructure = 0;
    int m_bCopyAllFiles = 0;
    std::int32_t m_nSkipLines = 0;

protected:
    bool OnInitDialog() override;
    /// The Close command: reads the controls, drops the last run's records,
    /// saves the settings and ends the dialog.
    void OnCancel() override;
    QWidget* CreateControl(const DialogControl& control, QWidget* parent) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Opens the result dialog of a run; the main dialog is enabled again by then.
    virtual void ShowResult(int nFileCount, double dPercent);
    /// Opens the About dialog modally.
    virtual void ShowAbout();

private:
    void DoDataExchange(bool bSaveAndValidate);
    bool ReadSkipLines();
    void EnableAtOpening();
    void ShowFolderError();
    /// The history rule: reads the controls, then puts `oldValue` (a copy:
    /// the reading may change the member it came from) on top of
    /// `combo`'s list unless an entry begins with it (case ignored) or it is
    /// empty; a full list loses its tenth entry first.
    void ApplyHistoryRule(QComboBox* combo, std::string oldValue, bool bRefreshAfterInsert);

    QString m_strCommandLineFolder;
    CompressionJob m_job;
    CCompressingDlg m_compressingDlg;
    CPaintTitle m_paintTitle;

    CUpDownCtrl* m_pSkipLinesSpin = nullptr;
    QComboBox* m_pSourceFolderCombo = nullptr;
    QComboBox* m_pExtraFolderCombo = nullptr;
    QCheckBox* m_pCopyAllFilesCheck = nullptr;
    QPushButton* m_pBrowseExtraButton = nullptr;
    QCheckBox* m_pCopyFolderStructureCheck = nullptr;
    QComboBox* m_pExtensionFilterCombo = nullptr;
    QPushButton* m_pCompressButton = nullptr;
    QCheckBox* m_pUseExtraFolderCheck = nullptr;
    QLineEdit* m_pSkipLinesEdit = nullptr;

    QIcon m_hIcon;
    /// A validation prompt is open; readings meanwhile do not prompt again.
    bool m_bPrompting = false;
    /// A run is going on; focus changes it causes are not history events.
    bool m_bRunning = false;
};

#endif
