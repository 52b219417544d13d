#include "results/CResultDlg.h"

#include "results/CChartWnd.h"
#include "results/CDetailsDlg.h"
#include "results/ChartGeometry.h"

#include <QLabel>
#include <QPushButton>

CResultDlg::CResultDlg(double percent, const FileStatisticList* pStats, QWidget* parent)
    : TemplateDialog(kTemplateId, parent)
    , m_pStats(pStats)
    , m_chart(new CChartWnd(this))
    , m_dPercent(percent)
{
    m_chart->setObjectName(QStringLiteral("chartArea"));
    m_chart->hide();
}

CResultDlg::~CResultDlg() = default;

QWidget* CResultDlg::CreateControl(const DialogControl& control, QWidget* parent)
{
    if (control.id != kIdChart)
        return nullptr;
    // The chart takes over the template's area at its place and size.
    m_chart->setParent(parent);
    m_chart->show();
    return m_chart;
}

bool CResultDlg::OnInitDialog()
{
    TemplateDialog::OnInitDialog();
    m_paintTitle.Install(this, kColorDefault, kColorDefault, true);
    m_paintTitle.SetSweepGradient(CPaintTitle::kStandardSweep);
    UpdateData();

    m_chart->SetRange(60.0f, 100.0f, 4);
    // The bar shows whole percent only: 99.99 is drawn as 99.
    m_chart->AddItem(QStringLiteral("  "), ChartGeometry::TruncToPixels(m_dPercent), kBarColor);
    m_chart->RecalcLayout();

    if (auto* details = Item<QPushButton>(kIdDetails))
        connect(details, &QPushButton::clicked, this, &CResultDlg::OnDetails);
    UpdateData();
    return true;
}

void CResultDlg::UpdateData()
{
    if (auto* count = Item<QLabel>(kIdCount))
        count->setText(m_strCount);
    if (auto* percent = Item<QLabel>(kIdPercent))
        percent->setText(m_strPercent);
}

void CResultDlg::OnDetails()
{
    // A fresh dialog each time, without a parent as the classic one had; the
    // result dialog stays open underneath.
    CDetailsDlg dlg(m_pStats);
    dlg.DoModal();
}
