#include "update/CVersionCheckDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

CVersionCheckDlg::CVersionCheckDlg(QWidget* parent)
    : TemplateDialog(kTemplateId, parent)
{
    setObjectName(QStringLiteral("versionCheckDialog"));
}

bool CVersionCheckDlg::OnInitDialog()
{
    TemplateDialog::OnInitDialog();
    m_pProgressCtrl = Item<QProgressBar>(kIdProgress);
    m_pStatusCtrl = Item<QLabel>(kIdStatus);
    // The template's placeholder text never shows: the window opens empty.
    UpdateStatus();
    return true;
}

void CVersionCheckDlg::SetRange(int nLower, int nUpper)
{
    if (!m_pProgressCtrl)
        return;
    m_pProgressCtrl->setRange(nLower, nUpper);
    m_pProgressCtrl->setValue(nLower);
}

void CVersionCheckDlg::StepIt()
{
    if (!m_pProgressCtrl)
        return;
    const int current = std::max(m_pProgressCtrl->value(), m_pProgressCtrl->minimum());
    m_pProgressCtrl->setValue(std::min(current + 1, m_pProgressCtrl->maximum()));
}

void CVersionCheckDlg::UpdateStatus()
{
    if (m_pStatusCtrl)
        m_pStatusCtrl->setText(m_strStatus);
}

void CVersionCheckDlg::PaintNow()
{
    repaint();
    // Lets the window system show the new state; input stays queued, so
    // nothing else of the program runs while the check blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
