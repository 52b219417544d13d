/*
 * Builds a dialog's widgets from a parsed template. The constructor picks the dialog font and
 * measures its base units, and MapDialogRect scales template coordinates by them. Build creates
 * each control in template order, through the caller's factory first and CreateStandard otherwise.
 * It then places each control, sets its focus policy, tab order and label buddy, and collects the
 * widgets by id. WidenClippedTexts is a separate static pass over an already laid-out client area
 * that grows text controls whose text would be cut.
 */
#include "platform/gui/DialogBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

namespace {

// Runs its body only on the first call; DialogFont calls it every time it makes a font.
void RegisterSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The templates name the classic Windows faces; use metric-compatible or
    // at least similar fonts that Debian ships.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

// The right test comes first, so a control flagged both right and center is right-aligned; every
// choice keeps top alignment so a wrapped label starts at its top.
Qt::Alignment LabelAlignment(const DialogControl& control)
{
    if (control.kind == "rlabel" || control.HasFlag("right"))
        return Qt::AlignRight | Qt::AlignTop;
    if (control.kind == "clabel" || control.HasFlag("center"))
        return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

} // namespace

// m_baseUnits is computed from m_font, which works because m_font is declared before m_baseUnits
// and members are initialised in declaration order.
DialogBuilder::DialogBuilder(const DialogTemplate& dlg)
    : m_template(dlg)
    , m_font(DialogFont(dlg))
    , m_baseUnits(BaseUnits(m_font))
{
}

QFont DialogBuilder::DialogFont(const DialogTemplate& dlg)
{
    RegisterSubstitutes();
    // An empty family falls back to the classic face that the substitutions map to an installed
    // font; a point size of zero or less becomes 8.
    QFont font(dlg.fontFamily.isEmpty() ? QStringLiteral("MS Sans Serif") : dlg.fontFamily);
    font.setPointSize(dlg.pointSize > 0 ? dlg.pointSize : 8);
    return font;
}

QSize DialogBuilder::BaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The advance of the 52 letters divided by 26 is twice the average width, so adding one and
    // halving rounds half up: an advance of 312 pixels gives (12 + 1) / 2 = 6. Both units are at
    // least 1.
    const int width = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return QSize(qMax(1, width), qMax(1, metrics.height()));
}

QRect DialogBuilder::MapDialogRect(int x, int y, int cx, int cy) const
{
    // Rounds to the nearest pixel. With base units 6 x 13, x = 100 maps to (600 + 2) / 4 = 150 and
    // y = 20 to (260 + 4) / 8 = 33.
    auto mapX = [this](int v) { return (v * m_baseUnits.width() + 2) / 4; };
    auto mapY = [this](int v) { return (v * m_baseUnits.height() + 4) / 8; };
    return QRect(mapX(x), mapY(y), mapX(cx), mapY(cy));
}

QSize DialogBuilder::ClientSize() const
{
    return MapDialogRect(0, 0, m_template.cx, m_template.cy).size();
}

QWidget* DialogBuilder::CreateStandard(const DialogControl& control, QWidget* parent) const
{
    const QString& kind = control.kind;
    if (kind == "label" || kind == "rlabel" || kind == "clabel") {
        auto* label = new QLabel(control.text, parent);
        label->setAlignment(LabelAlignment(control));
        // Labels taller than 12 dialog units wrap; shorter ones stay single-line, and only those
        // are widened by WidenClippedTexts.
        label->setWordWrap(control.cy > 12);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    if (kind == "button" || kind == "defbutton") {
        auto* button = new QPushButton(control.text, parent);
        button->setDefault(kind == "defbutton");
        button->setAutoDefault(true);
        return button;
    }
    if (kind == "checkbox")
        return new QCheckBox(control.text, parent);
    if (kind == "groupbox")
        return new QGroupBox(control.text.trimmed(), parent);
    if (kind == "combo") {
        auto* combo = new QComboBox(parent);
        // Typed text is not added to the list, and the list may hold equal entries.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setDuplicatesEnabled(true);
        // The template's height includes the drop-down list; the field keeps its own height.
        return combo;
    }
    if (kind == "edit") {
        auto* edit = new QLineEdit(control.text, parent);
        return edit;
    }
    if (kind == "hline" || kind == "frame") {
        auto* line = new QFrame(parent);
        line->setFrameShape(kind == "hline" ? QFrame::HLine : QFrame::Box);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    if (kind == "progress") {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        return bar;
    }
    if (kind == "listview") {
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setSortingEnabled(false);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return list;
    }
    // icon, bitmap, area and anything a dialog fills itself: an empty widget
    // at the template's place.
    auto* area = new QWidget(parent);
    return area;
}

void DialogBuilder::WidenClippedTexts(QWidget* clientArea)
{
    // Keeps a two-pixel margin on both sides of the client area.
    const int rightLimit = clientArea->width() - 2;
    const int leftLimit = 2;
    for (QWidget* control : clientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* label = qobject_cast<QLabel*>(control);
        // Wrapped labels and labels showing a pixmap are left alone, since they do not clip on one
        // line.
        const bool isText = (label && !label->wordWrap() && label->pixmap().isNull()) || qobject_cast<QCheckBox*>(control);
        if (!isText)
            continue;
        // Pixels the text needs beyond the current width; controls already wide enough are
        // skipped.
        const int missing = control->sizeHint().width() - control->width();
        if (missing <= 0)
            continue;
        QRect rect = control->geometry();
        const Qt::Alignment alignment = label ? label->alignment() : Qt::AlignLeft;
        if (alignment & Qt::AlignRight) {
            // The right edge stays put; only the left edge moves, and never past the margin.
            rect.setLeft(qMax(leftLimit, rect.left() - missing));
        } else if (alignment & Qt::AlignHCenter) {
            // The extra pixels are split, with the odd one going right: 5 missing pixels move the
            // left edge 2 left and the right edge 3 right, each clamped.
            rect.setLeft(qMax(leftLimit, rect.left() - missing / 2));
            rect.setRight(qMin(rightLimit, rect.right() + (missing - missing / 2)));
        } else {
            // QRect::right is left + width - 1, so this makes the width equal to the size hint
            // where room allows. Left 10, hint 58 gives right 67; the edge never moves left of
            // where it was.
            rect.setRight(qMax(rect.right(), qMin(rect.left() + control->sizeHint().width(), rightLimit) - 1));
        }
        control->setGeometry(rect);
    }
}

QHash<int, QWidget*> DialogBuilder::Build(QWidget* dialog)
{
    QHash<int, QWidget*> byId;
    // Set before any child is created, so each control inherits the font and size hints taken in
    // the loop use it.
    dialog->setFont(m_font);
    dialog->setWindowTitle(m_template.caption);
    const QSize client = ClientSize();
    dialog->resize(client);
    if (!m_template.HasStyle("sizing"))
        dialog->setFixedSize(client);

    QWidget* previous = nullptr;
    QLabel* pendingBuddy = nullptr;
    for (const DialogControl& control : m_template.controls) {
        // A factory returning nullptr falls back to the standard widget for the kind.
        QWidget* widget = m_factory ? m_factory(control, dialog) : nullptr;
        if (!widget)
            widget = CreateStandard(control, dialog);
        if (!control.name.isEmpty())
            widget->setObjectName(control.name);
        widget->setProperty("controlId", control.id);
        QRect rect = MapDialogRect(control.x, control.y, control.cx, control.cy);
        // The template height of a combo includes its drop-down list, so the field takes its own
        // hinted height.
        if (control.kind == "combo")
            rect.setHeight(widget->sizeHint().height());
        widget->setGeometry(rect);

        const bool takesFocus = control.HasFlag("tabstop");
        // Controls without tabstop leave the keyboard chain but stay focusable by click; widgets
        // that take no focus and list views keep their own policy.
        if (!takesFocus && widget->focusPolicy() != Qt::NoFocus && control.kind != "listview")
            widget->setFocusPolicy(Qt::ClickFocus);
        if (takesFocus) {
            // A label with a mnemonic is tied to the next tab-stop control, so its shortcut moves
            // focus there.
            if (pendingBuddy) {
                pendingBuddy->setBuddy(widget);
                pendingBuddy = nullptr;
            }
            // Tab order is chained in template order over tab-stop controls only.
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && control.text.contains('&'))
            pendingBuddy = label;
        // Id -1 marks a control with no id. On duplicate ids the later control replaces the
        // earlier one in the map.
        if (control.id != -1)
            byId.insert(control.id, widget);
    }
    return byId;
}
