#include "app/CCompressingDlg.h"

#include "app/CPictureCtrl.h"
#include "app/ProgramArtwork.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWindow>

namespace {

QString LoadCaption(int nId)
{
    return nId == CCompressingDlg::kIdsCaption ? QStringLiteral("Compressing") : QString();
}

} // namespace

CCompressingDlg::CCompressingDlg(int nCaptionId)
    : TemplateDialog(kIdd, nullptr)
    , m_nCaptionId(nCaptionId == 0 ? kIdsCaption : nCaptionId)
{
    setObjectName(QStringLiteral("compressingDialog"));
    // A title bar without a close box or system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowIcon(ProgramArtwork::ProgramIcon());
}

CCompressingDlg::~CCompressingDlg()
{
    if (m_bWindowCreated)
        DestroyWindow();
}

bool CCompressingDlg::Create(QWidget* owner)
{
    QWidget* topLevel = owner ? owner->window() : nullptr;
    m_pOwner = topLevel;
    if (topLevel && topLevel->isEnabled()) {
        topLevel->setEnabled(false);
        m_bParentDisabled = true;
    }
    const bool bWasCreated = IsCreated();
    if (!TemplateDialog::Create()) {
        ReEnableParent();
        return false;
    }
    // The controls are made once; a later run's window first shows what the
    // previous run left in m_strFile, as a fresh window would.
    if (bWasCreated)
        UpdateData(false);
    m_bWindowCreated = true;
    return true;
}

void CCompressingDlg::DestroyWindow()
{
    ReEnableParent();
    hide();
    m_bWindowCreated = false;
}

void CCompressingDlg::ReEnableParent()
{
    if (m_bParentDisabled && m_pOwner)
        m_pOwner->setEnabled(true);
    m_bParentDisabled = false;
}

void CCompressingDlg::UpdateData(bool bSaveAndValidate)
{
    auto* file = Item<QLabel>(kIdFile);
    if (!file)
        return;
    if (bSaveAndValidate) {
        m_strFile = file->toolTip();
        return;
    }
    // A long path loses its middle rather than its end, so that the file's
    // own name stays readable; the whole path is the tooltip.
    file->setText(file->fontMetrics().elidedText(m_strFile, Qt::ElideMiddle, file->width()));
    file->setToolTip(m_strFile);
}

void CCompressingDlg::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CCompressingDlg::OnAboutToCompress(const std::string& path)
{
    m_strFile = QString::fromStdString(path);
    UpdateData(false);
    PumpMessages();
}

bool CCompressingDlg::OnInitDialog()
{
    if (auto* file = Item<QLabel>(kIdFile))
        file->setWordWrap(false);
    UpdateData(false);
    m_paintTitle.Install(this, kColorDefault, kColorDefault, true);
    m_paintTitle.SetSweepGradient(CPaintTitle::kStandardSweep);
    setWindowTitle(LoadCaption(m_nCaptionId));
    return true;
}

void CCompressingDlg::OnCancel()
{
    // Deliberately empty: Esc and the window manager's close request must not
    // end the window while a run goes on.
}

QWidget* CCompressingDlg::CreateControl(const DialogControl& control, QWidget* parent)
{
    return CPictureCtrl::CreateFor(control, parent);
}

void CCompressingDlg::showEvent(QShowEvent* event)
{
    // Here, before the platform shows the window, so that the window manager
    // keeps it above its owner from the start. The caption painter may have
    // made a new platform window since the last run.
    if (m_pOwner && windowHandle() && m_pOwner->windowHandle())
        windowHandle()->setTransientParent(m_pOwner->windowHandle());
    TemplateDialog::showEvent(event);
}
