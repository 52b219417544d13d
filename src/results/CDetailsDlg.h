#ifndef TERSIVA_RESULTS_CDETAILSDLG_H
#define TERSIVA_RESULTS_CDETAILSDLG_H

#include "chrome/CPaintTitle.h"
#include "engine/FileStatistic.h"
#include "platform/gui/TemplateDialog.h"

#include <QSize>

class QPushButton;
class QTreeWidget;

/// Lists every record of the last run, one row each, in the list's order:
/// file name, folder, sizes before and after in KB, ratio and error text.
/// It only shows; nothing can be sorted or edited. Resizable, with the list
/// following the window and the Cancel button kept in the bottom-right corner.
class CDetailsDlg : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 131;
    static constexpr int kIdList = 1013;
    /// Smallest size of the whole window, frame included, once initialised.
    static constexpr QSize kMinTrackSize{500, 400};

    /// `pStats` is not owned and must outlive the dialog; nullptr shows an
    /// empty list.
    explicit CDetailsDlg(const FileStatisticList* pStats, QWidget* parent = nullptr);
    ~CDetailsDlg() override;

    QTreeWidget* List() const { return m_list; }
    bool IsInitialized() const { return m_bInitialized; }

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void InsertColumns();
    void FillList();
    /// Keeps the list and the Cancel button at their distances from the
    /// right and bottom of a client area `cx` x `cy` pixels.
    void OnSize(int cx, int cy);
    /// The minimum size applies to the whole window; the part the frame
    /// takes is only known once the window is shown.
    void ApplyMinTrackSize();

    bool m_bInitialized = false;
    const FileStatisticList* m_pStats;
    QPushButton* m_btnCancel = nullptr;
    QTreeWidget* m_list = nullptr;
    CPaintTitle m_paintTitle;
};

#endif
