/*
 * Turns a numbered dialog template into a live QDialog. The constructor loads the template and
 * sets font and caption, while EnsureCreated builds the controls lazily on the first DoModal or
 * Create. EnsureCreated gives the builder a factory that calls the virtual CreateControl, sizes
 * the window to the template's client size plus any caption strip, wires buttons 1 and 2 to accept
 * and reject, and then runs OnInitDialog once. LayOut keeps the caption strip on top and the
 * client area below it. accept and reject go through the virtual OnOK and OnCancel.
 */
#include "platform/gui/TemplateDialog.h"

#include <QPushButton>
#include <QResizeEvent>

TemplateDialog::TemplateDialog(int templateId, QWidget* parent)
    : QDialog(parent)
    , m_template(DialogTemplate::Load(templateId))
    , m_builder(m_template)
{
    setFont(m_builder.Font());
    setWindowTitle(m_template.caption);
    setSizeGripEnabled(false);
    m_pClientArea = new QWidget(this);
    m_pClientArea->setObjectName(QStringLiteral("clientArea"));
    m_pClientArea->setFont(m_builder.Font());
}

TemplateDialog::~TemplateDialog() = default;

void TemplateDialog::EnsureCreated()
{
    if (m_bCreated)
        return;
    // Set before building, so any nested DoModal or Create during OnInitDialog returns at once
    // instead of building a second set of controls.
    m_bCreated = true;
    m_builder.SetFactory([this](const DialogControl& control, QWidget* parent) {
        return CreateControl(control, parent);
    });
    m_controls = m_builder.Build(m_pClientArea);
    // The builder fixes the client area's size; the dialog itself is sized here.
    const QSize client = m_builder.ClientSize();
    // Lifts the size the builder fixed, so LayOut can stretch the client area when a sizing dialog
    // is resized.
    m_pClientArea->setMinimumSize(0, 0);
    m_pClientArea->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // For example, a 300x200 client area under a 20-pixel strip gives a 300x220 window.
    const QSize window(client.width(), client.height() + m_nCaptionHeight);
    if (m_template.HasStyle("sizing"))
        resize(window);
    else
        setFixedSize(window);
    LayOut();
    DialogBuilder::WidenClippedTexts(m_pClientArea);
    // Buttons 1 and 2 are OK and Cancel wherever a template has them.
    if (auto* ok = Item<QPushButton>(kIdOk))
        connect(ok, &QPushButton::clicked, this, &TemplateDialog::accept);
    if (auto* cancel = Item<QPushButton>(kIdCancel))
        connect(cancel, &QPushButton::clicked, this, &TemplateDialog::reject);
    // Focus goes to the first control in template order that has an id, the tabstop flag and is
    // enabled; tab stops with id -1 are passed over.
    const bool placeFocus = OnInitDialog();
    if (placeFocus) {
        for (const DialogControl& control : m_template.controls) {
            QWidget* widget = control.id != -1 ? GetDlgItem(control.id) : nullptr;
            if (widget && control.HasFlag("tabstop") && widget->isEnabled()) {
                widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

int TemplateDialog::DoModal()
{
    EnsureCreated();
    return exec();
}

bool TemplateDialog::Create()
{
    EnsureCreated();
    show();
    return true;
}

void TemplateDialog::SetCaptionStrip(QWidget* strip, int height)
{
    // Passing the current strip again keeps it alive; only a different, earlier strip is deleted.
    if (m_pCaptionStrip && m_pCaptionStrip != strip)
        m_pCaptionStrip->deleteLater();
    m_pCaptionStrip = strip;
    // Going from no strip to 20 pixels grows the window by 20; going back to 0 shrinks it by 20.
    const int growth = height - m_nCaptionHeight;
    m_nCaptionHeight = height;
    if (strip)
        strip->setParent(this);
    // Before creation the window size is not set yet, and EnsureCreated adds m_nCaptionHeight
    // itself.
    if (m_bCreated && growth != 0) {
        if (m_template.HasStyle("sizing"))
            resize(width(), this->height() + growth);
        else
            setFixedSize(width(), this->height() + growth);
    }
    LayOut();
    if (strip)
        strip->show();
}

void TemplateDialog::LayOut()
{
    if (m_pCaptionStrip)
        m_pCaptionStrip->setGeometry(0, 0, width(), m_nCaptionHeight);
    m_pClientArea->setGeometry(0, m_nCaptionHeight, width(), qMax(0, height() - m_nCaptionHeight));
}

void TemplateDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void TemplateDialog::EndDialog(int result)
{
    done(result);
}

void TemplateDialog::accept()
{
    // QDialog::accept is not called; OnOK decides, and the default ends with kIdOk, so DoModal
    // returns 1.
    OnOK();
}

void TemplateDialog::reject()
{
    OnCancel();
}

bool TemplateDialog::OnInitDialog()
{
    return true;
}

void TemplateDialog::OnOK()
{
    EndDialog(kIdOk);
}

void TemplateDialog::OnCancel()
{
    EndDialog(kIdCancel);
}

QWidget* TemplateDialog::CreateControl(const DialogControl&, QWidget*)
{
    // nullptr lets the builder make the standard widget for every control.
    return nullptr;
}
