#include "chrome/CAboutDlg.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>

CAboutDlg::CAboutDlg(QWidget* parent)
    : TemplateDialog(IDD, parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
}

CAboutDlg::~CAboutDlg() = default;

bool CAboutDlg::OnInitDialog()
{
    TemplateDialog::OnInitDialog();
    m_paintTitle.Install(this, -1, -1, true);
    m_paintTitle.SetSweepGradient(CPaintTitle::kStandardSweep);
    // An empty address makes the link take the control's text as its address.
    m_link.SetURL(QString());
    m_link.SubclassDlgItem(IDC_LINK, this);
    return true;
}

QWidget* CAboutDlg::CreateControl(const DialogControl& control, QWidget* parent)
{
    if (control.kind != QLatin1String("bitmap"))
        return nullptr;
    auto* picture = new QLabel(parent);
    const QString path = QString::fromLatin1(kProductPicture);
    if (QFile::exists(path)) {
        // Rendered at the control's own size, so the drawing stays sharp.
        QImageReader reader(path);
        reader.setScaledSize(MapDialogRect(control.x, control.y, control.cx, control.cy).size());
        const QImage image = reader.read();
        if (!image.isNull())
            picture->setPixmap(QPixmap::fromImage(image));
    }
    return picture;
}
