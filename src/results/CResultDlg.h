#ifndef TERSIVA_RESULTS_CRESULTDLG_H
#define TERSIVA_RESULTS_CRESULTDLG_H

#include "chrome/CPaintTitle.h"
#include "engine/FileStatistic.h"
#include "platform/gui/TemplateDialog.h"

#include <QColor>
#include <QString>

class CChartWnd;

/// Shown at the end of a compression run: how many files were compressed and
/// their new total size in percent of the old one, as text and as one bar on
/// a 60 % to 100 % chart. "Details..." opens the per-file list.
class CResultDlg : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 129;
    static constexpr int kIdCount = 1008;
    static constexpr int kIdPercent = 1009;
    static constexpr int kIdChart = 1023;
    static constexpr int kIdDetails = 1007;
    static constexpr QRgb kBarColor = qRgb(0, 52, 160);

    /// `pStats` is not owned; it is only handed on to the details dialog and
    /// must outlive this dialog.
    CResultDlg(double percent, const FileStatisticList* pStats, QWidget* parent = nullptr);
    ~CResultDlg() override;

    CChartWnd* Chart() const { return m_chart; }

    /// Text of control 1008; the caller sets it before DoModal.
    QString m_strCount;
    /// Text of control 1009; the caller sets it before DoModal.
    QString m_strPercent;

protected:
    bool OnInitDialog() override;
    QWidget* CreateControl(const DialogControl& control, QWidget* parent) override;

private:
    /// Writes the two texts into their controls.
    void UpdateData();
    void OnDetails();

    const FileStatisticList* m_pStats;
    CChartWnd* m_chart;
    double m_dPercent;
    CPaintTitle m_paintTitle;
};

#endif
