/*
 * Shows per-file statistics as a six-column read-only list with a Cancel button, built on template
 * dialog kTemplateId. OnInitDialog installs the painted caption, finds the list and button by id,
 * and fills headers and rows. The rows come from the FileStatisticList pointer given to the
 * constructor, which is read only at that time. After m_bInitialized is set, each resize
 * re-anchors the list and button to the client area's bottom and right edges. Each resize or show
 * also re-applies the minimum window size.
 */
#include "results/CDetailsDlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTreeWidget>
#include <array>

namespace {

struct Column {
    const char* title;
    Qt::Alignment alignment;
    int width;
};

// Header and row cells both take their alignment from this table, so they always match; widths are
// in pixels.
const std::array<Column, 6> kColumns{{
    {"Filename", Qt::AlignLeft, 100},
    {"Path", Qt::AlignLeft, 150},
    {"Size before (KB)", Qt::AlignLeft, 90},
    {"Size After (KB)", Qt::AlignLeft, 80},
    {"Comp. Ratio (%)", Qt::AlignRight, 90},
    {"Error", Qt::AlignLeft, 100},
}};

} // namespace

CDetailsDlg::CDetailsDlg(const FileStatisticList* pStats, QWidget* parent)
    : TemplateDialog(kTemplateId, parent)
    , m_pStats(pStats)
{
}

CDetailsDlg::~CDetailsDlg() = default;

bool CDetailsDlg::OnInitDialog()
{
    // The base result is ignored; this dialog always asks for default focus placement.
    TemplateDialog::OnInitDialog();
    m_paintTitle.Install(this, kColorDefault, kColorDefault, true);
    m_paintTitle.SetSweepGradient(CPaintTitle::kStandardSweep);
    m_btnCancel = Item<QPushButton>(kIdCancel);
    m_list = Item<QTreeWidget>(kIdList);
    // Item uses qobject_cast, so a missing control or one of another type gives null and the list
    // setup is skipped.
    if (m_list) {
        InsertColumns();
        FillList();
    }
    // Set only after filling, so the resize that EnsureCreated does before OnInitDialog skips
    // OnSize and the minimum size.
    m_bInitialized = true;
    ApplyMinTrackSize();
    return true;
}

void CDetailsDlg::InsertColumns()
{
    m_list->setColumnCount(static_cast<int>(kColumns.size()));
    QTreeWidgetItem* header = m_list->headerItem();
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
        header->setText(i, QString::fromLatin1(kColumns[i].title));
        header->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
    }
    QHeaderView* view = m_list->header();
    // Fixed widths the user may drag; the last column does not stretch.
    view->setStretchLastSection(false);
    view->setSectionsClickable(true);
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i)
        m_list->setColumnWidth(i, kColumns[i].width);
    m_list->setSortingEnabled(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CDetailsDlg::FillList()
{
    // A null list leaves only the column headers.
    if (!m_pStats)
        return;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<int>(m_pStats->size()));
    for (const FileStatistic& stat : *m_pStats) {
        const QStringList texts{
            QString::fromStdString(stat.GetFileName()),      QString::fromStdString(stat.GetFolder()),
            QString::fromStdString(stat.GetSizeBeforeText()), QString::fromStdString(stat.GetSizeAfterText()),
            QString::fromStdString(stat.GetRatioText()),      QString::fromStdString(stat.GetError()),
        };
        auto* row = new QTreeWidgetItem(texts);
        // No editable flag: rows can be selected but never edited.
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        for (int i = 0; i < static_cast<int>(kColumns.size()); ++i)
            row->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
        rows.append(row);
    }
    // Inserts all rows in one call rather than one at a time.
    m_list->addTopLevelItems(rows);
}

void CDetailsDlg::resizeEvent(QResizeEvent* event)
{
    TemplateDialog::resizeEvent(event);
    if (!m_bInitialized)
        return;
    ApplyMinTrackSize();
    // Passes the client area's size, not the dialog's, so a caption strip above does not shift the
    // anchoring.
    OnSize(ClientArea()->width(), ClientArea()->height());
}

void CDetailsDlg::showEvent(QShowEvent* event)
{
    TemplateDialog::showEvent(event);
    if (m_bInitialized)
        ApplyMinTrackSize();
}

void CDetailsDlg::OnSize(int cx, int cy)
{
    // Without both controls there is nothing to anchor.
    if (!m_btnCancel || !m_list)
        return;
    const QSize button = m_btnCancel->size();
    const QPoint listTopLeft = m_list->geometry().topLeft();
    // Right and bottom edges lie just outside a widget, hence no -1 here:
    // the list ends 10 pixels above the button, the button 10 pixels from
    // the client area's right and bottom.
    const int listRight = cx - 10;
    // With cy = 300 and a 23-pixel button, the list ends at 257 and the button starts at 267,
    // leaving 10 pixels between them.
    const int listBottom = cy - 20 - button.height();
    m_list->setGeometry(listTopLeft.x(), listTopLeft.y(), qMax(0, listRight - listTopLeft.x()),
                        qMax(0, listBottom - listTopLeft.y()));
    m_btnCancel->setGeometry(cx - 10 - button.width(), cy - 10 - button.height(), button.width(),
                             button.height());
}

void CDetailsDlg::ApplyMinTrackSize()
{
    // Treats kMinTrackSize as the outer window size: with a 400x300 minimum and a 16x39 frame, the
    // widget minimum becomes 384x261. Negative results are clamped to 0.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize minimum = (kMinTrackSize - frame).expandedTo(QSize(0, 0));
    // The call is skipped when nothing changed, because resize and show events call this again.
    if (minimumSize() != minimum)
        setMinimumSize(minimum);
}
