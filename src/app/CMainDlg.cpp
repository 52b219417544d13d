/*
 * Implements the main window. The fields and the member values are kept in step by UpdateData and
 * DoDataExchange: passing true reads the fields into the members, and passing false writes the
 * members back. OnInitDialog wires the controls, loads the stored options and histories, and
 * applies the command-line folder. OnCancel saves the options and histories again before the
 * dialog ends. OnCompress runs the job while CCompressingDlg shows progress and m_bRunning is set.
 * Focus leaving a combo field, seen through eventFilter, and choosing a list entry both lead to
 * ApplyHistoryRule, which adds the field's previous value to its drop-down history.
 */
#include "app/CMainDlg.h"

#include "app/CFolderBrowseDlg.h"
#include "app/CMainApp.h"
#include "app/CPictureCtrl.h"
#include "app/CUpDownCtrl.h"
#include "app/ProgramArtwork.h"
#include "app/StoredSettings.h"
#include "chrome/CAboutDlg.h"
#include "chrome/CSystemMenu.h"
#include "platform/gui/UserDialogs.h"
#include "results/ResultPresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QValidator>

#include <limits>

namespace {

const char* const kFolderErrorText =
    "The destination folder is same or a subfolder\nof the compressing folder!\n\nPlease choose another folder.";
const char* const kFolderErrorCaption = "Foldererror";
const char* const kBrowseTitle = "Please select a path";
// The validation prompts stay in German: that is how the program has always asked.
const char* const kPromptNoInteger = "Geben Sie bitte eine ganze Zahl ein.";
// ReadSkipLines fills %1 and %2 with kSkipLinesMin and kSkipLinesMax.
const char* const kPromptRange = "Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.";
const char* const kComponentName = "Tersiva";
const char* const kComponentInfo = "Komprimieren von HTML Dateien";

QString ToQ(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string FromQ(const QString& text)
{
    return text.toStdString();
}

/// Optional blanks or tabs, an optional sign, decimal digits, optional blanks
/// or tabs; nothing else. Numbers too long for 64 bits count as integers
/// far outside any range.
bool ParseInteger(const QString& text, long long* value)
{
    // For example, " -42\t" skips the blank, notes the sign, reads 42 and then the tab, and stores
    // -42; *value is left untouched whenever the function returns false.
    int i = 0;
    const int n = text.size();
    auto isBlank = [&](int k) { return text[k] == ' ' || text[k] == '\t'; };
    while (i < n && isBlank(i))
        ++i;
    bool bNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        bNegative = text[i++] == '-';
    const int nFirstDigit = i;
    long long nValue = 0;
    // While nValue is below this limit, nValue * 10 + 9 stays under the long long maximum, so a
    // very long digit string stops growing instead of overflowing.
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 1;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        if (nValue < kLimit)
            nValue = nValue * 10 + (text[i].unicode() - '0');
        ++i;
    }
    // Empty text, blanks only, or a lone sign such as "+" has no digits and is rejected.
    if (i == nFirstDigit)
        return false;
    while (i < n && isBlank(i))
        ++i;
    // Anything other than trailing blanks, as in "12a" or "1 2", is rejected.
    if (i != n)
        return false;
    *value = bNegative ? -nValue : nValue;
    return true;
}

/// The filter field does not scroll sideways: it takes only as much text as
/// fits its width.
class FitsWidthValidator : public QValidator {
public:
    explicit FitsWidthValidator(QLineEdit* edit)
        : QValidator(edit)
        , m_pEdit(edit)
    {
    }

    State validate(QString& input, int&) const override
    {
        const QMargins margins = m_pEdit->textMargins();
        // 2 pixels of the edit's own inner margin on each side.
        const int nAvailable = m_pEdit->contentsRect().width() - margins.left() - margins.right() - 4;
        // Returning Invalid makes the line edit refuse the keystroke or paste that would make the
        // text wider than the visible area.
        return m_pEdit->fontMetrics().horizontalAdvance(input) <= nAvailable ? Acceptable : Invalid;
    }

private:
    QLineEdit* m_pEdit;
};

/// Inserts `text` where a list sorted without regard to case keeps it.
void AddSorted(QComboBox* combo, const QString& text)
{
    int nIndex = 0;
    // The new item goes after every entry that compares equal or lower, ignoring case. For
    // example, inserting "b" into "a", "C" gives index 1, and equal entries keep the order in
    // which they were added.
    while (nIndex < combo->count() && QString::compare(combo->itemText(nIndex), text, Qt::CaseInsensitive) <= 0)
        ++nIndex;
    combo->insertItem(nIndex, text);
}

/// Changing a combo box's list must not change what its field shows.
template <class Change>
void KeepFieldText(QComboBox* combo, Change change)
{
    // Inserting into an empty combo box can make the new item current and replace the typed text;
    // the old text and cursor position are put back in that case.
    const QString text = combo->currentText();
    const int nCursor = combo->lineEdit() ? combo->lineEdit()->cursorPosition() : 0;
    change();
    if (combo->currentText() != text) {
        combo->setEditText(text);
        if (combo->lineEdit())
            combo->lineEdit()->setCursorPosition(nCursor);
    }
}

std::vector<std::string> ListEntries(const QComboBox* combo)
{
    std::vector<std::string> entries;
    // The entries are taken in display order; when they are loaded again, AddSorted re-sorts them.
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back(FromQ(combo->itemText(i)));
    return entries;
}

} // namespace

CMainDlg::CMainDlg(const QString& commandLineFolder, QWidget* parent)
    : TemplateDialog(kIdd, parent)
    , m_strCommandLineFolder(commandLineFolder)
    , m_hIcon(ProgramArtwork::ProgramIcon())
{
    setObjectName(QStringLiteral("mainDialog"));
}

CMainDlg::~CMainDlg() = default;

QWidget* CMainDlg::CreateControl(const DialogControl& control, QWidget* parent)
{
    // The template's "spin" controls become CUpDownCtrl; every other kind is left to
    // CPictureCtrl::CreateFor.
    if (control.kind == "spin")
        return new CUpDownCtrl(parent);
    return CPictureCtrl::CreateFor(control, parent);
}

bool CMainDlg::OnInitDialog()
{
    // The pointers are looked up once here and then used without further checks; Q_ASSERT checks
    // them only in debug builds.
    m_pSkipLinesSpin = qobject_cast<CUpDownCtrl*>(GetDlgItem(kIdSkipLinesSpin));
    m_pSourceFolderCombo = Item<QComboBox>(kIdSourceFolder);
    m_pExtraFolderCombo = Item<QComboBox>(kIdExtraFolder);
    m_pCopyAllFilesCheck = Item<QCheckBox>(kIdCopyAllFiles);
    m_pBrowseExtraButton = Item<QPushButton>(kIdBrowseExtra);
    m_pCopyFolderStructureCheck = Item<QCheckBox>(kIdCopyFolderStructure);
    m_pExtensionFilterCombo = Item<QComboBox>(kIdExtensionFilter);
    m_pCompressButton = Item<QPushButton>(kIdCompress);
    m_pUseExtraFolderCheck = Item<QCheckBox>(kIdUseExtraFolder);
    m_pSkipLinesEdit = Item<QLineEdit>(kIdSkipLines);
    Q_ASSERT(m_pSkipLinesSpin && m_pSourceFolderCombo && m_pExtraFolderCombo && m_pCopyAllFilesCheck
             && m_pBrowseExtraButton && m_pCopyFolderStructureCheck && m_pExtensionFilterCombo && m_pCompressButton
             && m_pUseExtraFolderCheck && m_pSkipLinesEdit);

    const DialogControl* spin = Template().FindControl(kIdSkipLinesSpin);
    m_pSkipLinesSpin->SetBuddy(m_pSkipLinesEdit, spin && spin->HasFlag("alignright"));

    for (QComboBox* combo : {m_pSourceFolderCombo, m_pExtraFolderCombo, m_pExtensionFilterCombo}) {
        // The fields complete nothing by themselves: what the user typed is the value.
        combo->setCompleter(nullptr);
        // The filter lets eventFilter see the combo boxes' FocusOut events, which drive the
        // history rule.
        combo->installEventFilter(this);
    }
    // The line edit is the validator's parent and so owns it.
    m_pExtensionFilterCombo->setValidator(new FitsWidthValidator(m_pExtensionFilterCombo->lineEdit()));

    connect(m_pCompressButton, &QPushButton::clicked, this, &CMainDlg::OnCompress);
    connect(Item<QPushButton>(kIdBrowseSource), &QPushButton::clicked, this, &CMainDlg::OnBrowseSourceFolder);
    connect(m_pBrowseExtraButton, &QPushButton::clicked, this, &CMainDlg::OnBrowseExtraFolder);
    connect(Item<QPushButton>(kIdInfo), &QPushButton::clicked, this, &CMainDlg::OnInfo);
    connect(Item<QPushButton>(kIdCheckVersion), &QPushButton::clicked, this, &CMainDlg::OnCheckForNewVersion);
    connect(m_pUseExtraFolderCheck, &QCheckBox::clicked, this, &CMainDlg::OnUseExtraFolderClicked);
    connect(m_pCopyFolderStructureCheck, &QCheckBox::clicked, this, &CMainDlg::OnCopyFolderStructureClicked);
    // textEdited, not textChanged: only the user's typing counts, not a refresh.
    connect(m_pSourceFolderCombo->lineEdit(), &QLineEdit::textEdited, this, &CMainDlg::OnSourceFolderEdited);
    connect(m_pExtraFolderCombo->lineEdit(), &QLineEdit::textEdited, this, &CMainDlg::OnExtraFolderEdited);
    // activated fires only when the user picks an entry from the list, not when the text is set in
    // code.
    connect(m_pExtensionFilterCombo, &QComboBox::activated, this, &CMainDlg::OnFilterSelEndOk);
    connect(m_pSourceFolderCombo, &QComboBox::activated, this, &CMainDlg::OnSourceFolderSelEndOk);
    connect(m_pExtraFolderCombo, &QComboBox::activated, this, &CMainDlg::OnExtraFolderSelEndOk);

    UpdateData(false);

    CSystemMenu* menu = CSystemMenu::GetSystemMenu(this);
    menu->AppendSeparator();
    menu->AppendMenu(kIdmAboutBox, QStringLiteral("About Tersiva..."));
    connect(menu, &CSystemMenu::sysCommand, this, &CMainDlg::OnSysCommand);

    setWindowIcon(m_hIcon);

    m_paintTitle.Install(this, kColorDefault, kColorDefault, true);
    m_paintTitle.SetSweepGradient(CPaintTitle::kStandardSweep);

    const StoredSettings settings = LoadSettings();
    // The stored options replace the members before the second UpdateData(false) below shows them
    // in the fields.
    m_strSourceFolder = settings.m_options.m_strSourceFolder;
    m_strExtensionFilter = settings.m_options.m_strExtensionFilter;
    m_bUseExtraFolder = settings.m_options.m_bUseExtraFolder;
    m_strExtraFolder = settings.m_options.m_strExtraFolder;
    m_bCopyFolderStructure = settings.m_options.m_bCopyFolderStructure;
    m_bCopyAllFiles = settings.m_options.m_bCopyAllFiles;
    m_nSkipLines = settings.m_options.m_nSkipLines;
    const std::pair<QComboBox*, const std::vector<std::string>*> lists[] = {
        {m_pExtensionFilterCombo, &settings.m_filterHistory},
        {m_pSourceFolderCombo, &settings.m_sourceFolderHistory},
        {m_pExtraFolderCombo, &settings.m_extraFolderHistory},
    };
    // Each stored entry is inserted sorted, whatever order it was saved in.
    for (const auto& [combo, entries] : lists)
        for (const std::string& entry : *entries)
            AddSorted(combo, ToQ(entry));

    EnableAtOpening();

    // After the enabling on purpose: the Compress button keeps the state the
    // stored folders give it, and the folder does not enter the history.
    if (!m_strCommandLineFolder.isEmpty())
        m_strSourceFolder = FromQ(m_strCommandLineFolder);

    // This bounds only the spin control; typed text is checked by ReadSkipLines against
    // kSkipLinesMin and kSkipLinesMax.
    m_pSkipLinesSpin->SetRange(0, kSpinMax);

    // Shows the loaded options and the command-line folder in the fields.
    UpdateData(false);

    RegisterComponent(kComponentName, kComponentInfo, nullptr);
    return true;
}

void CMainDlg::EnableAtOpening()
{
    // The controls that belong to the extra folder follow its checkbox, and "copy all files" also
    // needs the folder structure to be copied.
    const bool bExtra = m_bUseExtraFolder != 0;
    m_pCopyFolderStructureCheck->setEnabled(bExtra);
    m_pBrowseExtraButton->setEnabled(bExtra);
    m_pExtraFolderCombo->setEnabled(bExtra);
    m_pCopyAllFilesCheck->setEnabled(bExtra);
    if (m_bUseExtraFolder == 1)
        m_pCopyAllFilesCheck->setEnabled(m_bCopyFolderStructure != 0);
    // At opening, Compress is enabled only when both the source folder and the extra folder are
    // stored as non-empty.
    m_pCompressButton->setEnabled(!m_strSourceFolder.empty() && !m_strExtraFolder.empty());
}

bool CMainDlg::UpdateData(bool bSaveAndValidate)
{
    // Before the dialog and its controls exist there is nothing to exchange, so the call reports
    // failure.
    if (!IsCreated() || !m_pSkipLinesEdit)
        return false;
    if (!bSaveAndValidate) {
        DoDataExchange(false);
        return true;
    }
    DoDataExchange(true);
    // The return value reflects only the skip-count reading; the other fields are always taken
    // over.
    return ReadSkipLines();
}

void CMainDlg::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_strSourceFolder = FromQ(m_pSourceFolderCombo->currentText());
        m_strExtensionFilter = FromQ(m_pExtensionFilterCombo->currentText());
        m_bUseExtraFolder = m_pUseExtraFolderCheck->isChecked() ? 1 : 0;
        m_strExtraFolder = FromQ(m_pExtraFolderCombo->currentText());
        m_bCopyFolderStructure = m_pCopyFolderStructureCheck->isChecked() ? 1 : 0;
        m_bCopyAllFiles = m_pCopyAllFilesCheck->isChecked() ? 1 : 0;
        // The skip count comes last: see ReadSkipLines.
        return;
    }

    // Each field is written only when its text differs, so an unchanged field keeps its cursor and
    // selection.
    if (m_pSourceFolderCombo->currentText() != ToQ(m_strSourceFolder))
        m_pSourceFolderCombo->setEditText(ToQ(m_strSourceFolder));
    const QString filter = ToQ(m_strExtensionFilter);
    // The first list entry that begins with the stored filter is shown whole. For example, a
    // stored "*.htm" with an entry "*.html" shows "*.html".
    const int nEntry = m_pExtensionFilterCombo->findText(filter, Qt::MatchStartsWith);
    if (nEntry >= 0) {
        m_pExtensionFilterCombo->setCurrentIndex(nEntry);
        const QString whole = m_pExtensionFilterCombo->itemText(nEntry);
        if (m_pExtensionFilterCombo->currentText() != whole)
            m_pExtensionFilterCombo->setEditText(whole);
    } else if (m_pExtensionFilterCombo->currentText() != filter) {
        m_pExtensionFilterCombo->setEditText(filter);
    }
    m_pUseExtraFolderCheck->setChecked(m_bUseExtraFolder != 0);
    if (m_pExtraFolderCombo->currentText() != ToQ(m_strExtraFolder))
        m_pExtraFolderCombo->setEditText(ToQ(m_strExtraFolder));
    m_pCopyFolderStructureCheck->setChecked(m_bCopyFolderStructure != 0);
    m_pCopyAllFilesCheck->setChecked(m_bCopyAllFiles != 0);
    const QString skipLines = QString::number(m_nSkipLines);
    if (m_pSkipLinesEdit->text() != skipLines) {
        m_pSkipLinesEdit->setText(skipLines);
        // A focused field is reselected so that typing replaces the refreshed number.
        if (m_pSkipLinesEdit->hasFocus())
            m_pSkipLinesEdit->selectAll();
    }
}

bool CMainDlg::ReadSkipLines()
{
    long long nValue = 0;
    QString prompt;
    if (!ParseInteger(m_pSkipLinesEdit->text(), &nValue)) {
        prompt = QString::fromLatin1(kPromptNoInteger);
    } else if (nValue < kSkipLinesMin || nValue > kSkipLinesMax) {
        // The number is taken as typed, out of range or not; only a number
        // that no 32-bit integer can hold leaves the old value.
        if (nValue >= std::numeric_limits<std::int32_t>::min() && nValue <= std::numeric_limits<std::int32_t>::max())
            m_nSkipLines = static_cast<std::int32_t>(nValue);
        prompt = QString::fromLatin1(kPromptRange).arg(kSkipLinesMin).arg(kSkipLinesMax);
    } else {
        m_nSkipLines = static_cast<std::int32_t>(nValue);
        return true;
    }
    // While the message box runs its own event loop, focus changes can reach eventFilter, then
    // ApplyHistoryRule, then UpdateData(true) and this function again; the flag keeps that nested
    // call from opening a second box.
    if (!m_bPrompting) {
        m_bPrompting = true;
        UserDialogs::MessageBox(this, prompt, QStringLiteral("Tersiva"), UserDialogs::Warning, UserDialogs::Ok);
        m_bPrompting = false;
    }
    m_pSkipLinesEdit->setFocus(Qt::OtherFocusReason);
    m_pSkipLinesEdit->selectAll();
    return false;
}

CompressionOptions CMainDlg::GetOptions() const
{
    // Copies the members as they are, so callers read the fields with UpdateData(true) first.
    CompressionOptions options;
    options.m_strSourceFolder = m_strSourceFolder;
    options.m_strExtensionFilter = m_strExtensionFilter;
    options.m_bUseExtraFolder = m_bUseExtraFolder;
    options.m_strExtraFolder = m_strExtraFolder;
    options.m_bCopyFolderStructure = m_bCopyFolderStructure;
    options.m_bCopyAllFiles = m_bCopyAllFiles;
    options.m_nSkipLines = m_nSkipLines;
    return options;
}

void CMainDlg::OnCancel()
{
    // A skip-count reading that fails still lets the settings be saved with the values read.
    UpdateData(true);
    m_job.m_statistics.clear();
    StoredSettings settings;
    settings.m_options = GetOptions();
    settings.m_filterHistory = ListEntries(m_pExtensionFilterCombo);
    settings.m_sourceFolderHistory = ListEntries(m_pSourceFolderCombo);
    settings.m_extraFolderHistory = ListEntries(m_pExtraFolderCombo);
    SaveSettings(settings);
    // Ends the dialog only after the settings are saved.
    EndDialog(kIdCancel);
}

void CMainDlg::ShowFolderError()
{
    UserDialogs::MessageBox(this, QString::fromLatin1(kFolderErrorText), QString::fromLatin1(kFolderErrorCaption),
                            UserDialogs::Error, UserDialogs::Ok);
}

void CMainDlg::OnCompress()
{
    // A reading that failed has shown its prompt; the run goes on with what was read.
    UpdateData(true);
    // Checked before any window or cursor change, so a refused run leaves the dialog untouched
    // apart from the cleared extra folder and the disabled Compress button.
    if (CompressionJob::IsExtraFolderInsideSource(m_strSourceFolder, m_strExtraFolder)) {
        ShowFolderError();
        m_strExtraFolder.clear();
        m_pCompressButton->setEnabled(false);
        return;
    }

    // Disabling the dialog takes the focus away; it goes back afterwards.
    const QPointer<QWidget> focus = focusWidget();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor however the block is left, including by an exception from the job.
    struct CursorGuard {
        ~CursorGuard() { QApplication::restoreOverrideCursor(); }
    } cursorGuard;

    int nFileCount = 0;
    {
        // While this is set, eventFilter ignores focus loss, which the owner being disabled would
        // otherwise turn into history updates and field reads during the run.
        m_bRunning = true;
        m_compressingDlg.Create(this);
        // The dialog is enabled again whatever way the run ends.
        struct WindowGuard {
            CMainDlg& dlg;
            ~WindowGuard()
            {
                dlg.m_compressingDlg.DestroyWindow();
                dlg.m_bRunning = false;
            }
        } windowGuard{*this};
        // The job gets a snapshot of the options and reports each file to the progress window
        // through its CompressionProgress interface.
        nFileCount = m_job.Run(GetOptions(), &m_compressingDlg);
    }
    // The QPointer is null if the widget was deleted during the run, and a widget that is disabled
    // cannot take the focus.
    if (focus && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);

    ShowResult(nFileCount, m_job.Percentage(nFileCount));
}

void CMainDlg::ShowResult(int nFileCount, double dPercent)
{
    ShowCompressionResult(this, nFileCount, dPercent, m_job.m_statistics);
}

void CMainDlg::OnBrowseSourceFolder()
{
    CFolderBrowseDlg dlg(QString::fromLatin1(kBrowseTitle), ToQ(m_strSourceFolder),
                         CFolderBrowseDlg::kReturnOnlyFsDirs, nullptr);
    // Any result other than 1 means the user cancelled; UpdateData(false) below still rewrites the
    // fields from the members in that case.
    if (dlg.DoModal() == 1) {
        const std::string strOld = m_strSourceFolder;
        // The folder shown before the choice goes into the history before the member takes the new
        // path.
        ApplyHistoryRule(m_pSourceFolderCombo, strOld, false);
        m_strSourceFolder = FromQ(dlg.GetPath());
        m_pCompressButton->setEnabled(!m_strSourceFolder.empty());
    }
    UpdateData(false);
}

void CMainDlg::OnBrowseExtraFolder()
{
    CFolderBrowseDlg dlg(QString::fromLatin1(kBrowseTitle), ToQ(m_strExtraFolder),
                         CFolderBrowseDlg::kReturnOnlyFsDirs, nullptr);
    if (dlg.DoModal() == 1) {
        const std::string strChosen = FromQ(dlg.GetPath());
        // The chosen folder is checked against the current source folder before it replaces the
        // extra folder.
        if (CompressionJob::IsExtraFolderInsideSource(m_strSourceFolder, strChosen)) {
            ShowFolderError();
            m_strExtraFolder.clear();
            m_pCompressButton->setEnabled(false);
        } else {
            const std::string strOld = m_strExtraFolder;
            ApplyHistoryRule(m_pExtraFolderCombo, strOld, false);
            m_strExtraFolder = strChosen;
            m_pCompressButton->setEnabled(!m_strExtraFolder.empty());
        }
    }
    UpdateData(false);
}

// oldValue is a copy because the UpdateData(true) below overwrites the member the caller passed
// in; the copy keeps the value from before that reading.
void CMainDlg::ApplyHistoryRule(QComboBox* combo, std::string oldValue, bool bRefreshAfterInsert)
{
    UpdateData(true);
    const QString old = ToQ(oldValue);
    // An empty value is skipped, and so is a value that some entry already begins with. For
    // example, "C:\web" is skipped when "C:\web\site" is listed.
    if (old.isEmpty() || combo->findText(old, Qt::MatchStartsWith) >= 0)
        return;
    KeepFieldText(combo, [&] {
        // When the list already holds kHistorySize entries, the last one is removed so the new
        // entry at the top keeps the count at kHistorySize.
        if (combo->count() >= kHistorySize)
            combo->removeItem(kHistorySize - 1);
        combo->insertItem(0, old);
    });
    if (bRefreshAfterInsert)
        UpdateData(false);
}

void CMainDlg::OnFilterSelEndOk()
{
    ApplyHistoryRule(m_pExtensionFilterCombo, m_strExtensionFilter, false);
}

void CMainDlg::OnFilterKillFocus()
{
    // After focus loss the fields are refreshed from the members; after a list choice they are
    // not, so the chosen entry stays as the combo box shows it.
    ApplyHistoryRule(m_pExtensionFilterCombo, m_strExtensionFilter, true);
}

void CMainDlg::OnSourceFolderKillFocus()
{
    ApplyHistoryRule(m_pSourceFolderCombo, m_strSourceFolder, true);
}

void CMainDlg::OnSourceFolderSelEndOk()
{
    ApplyHistoryRule(m_pSourceFolderCombo, m_strSourceFolder, false);
}

void CMainDlg::OnExtraFolderKillFocus()
{
    ApplyHistoryRule(m_pExtraFolderCombo, m_strExtraFolder, true);
}

void CMainDlg::OnExtraFolderSelEndOk()
{
    ApplyHistoryRule(m_pExtraFolderCombo, m_strExtraFolder, false);
}

void CMainDlg::OnUseExtraFolderClicked()
{
    UpdateData(true);
    // Enabling follows the checkbox as read from the field; Compress is re-evaluated only when the
    // extra folder is switched on.
    const bool bExtra = m_bUseExtraFolder != 0;
    m_pCopyFolderStructureCheck->setEnabled(bExtra);
    m_pBrowseExtraButton->setEnabled(bExtra);
    m_pExtraFolderCombo->setEnabled(bExtra);
    m_pCopyAllFilesCheck->setEnabled(bExtra);
    if (m_bUseExtraFolder == 1)
        m_pCompressButton->setEnabled(!m_strExtraFolder.empty());
    UpdateData(false);
}

void CMainDlg::OnCopyFolderStructureClicked()
{
    UpdateData(true);
    // "Copy all files" is available only while the folder structure is copied.
    m_pCopyAllFilesCheck->setEnabled(m_bCopyFolderStructure != 0);
    UpdateData(false);
}

void CMainDlg::OnSourceFolderEdited()
{
    UpdateData(true);
    // Runs on every keystroke, so Compress follows whether the field is empty.
    m_pCompressButton->setEnabled(!m_strSourceFolder.empty());
    UpdateData(false);
}

void CMainDlg::OnExtraFolderEdited()
{
    UpdateData(true);
    // An empty extra folder disables Compress only while the extra folder is in use.
    if (m_bUseExtraFolder == 1)
        m_pCompressButton->setEnabled(!m_strExtraFolder.empty());
    UpdateData(false);
}

void CMainDlg::OnInfo()
{
    ShowAbout();
}

void CMainDlg::OnSysCommand(int nId)
{
    // The low four bits of the command are masked off before it is compared with kIdmAboutBox.
    if ((nId & 0xFFF0) == kIdmAboutBox)
        ShowAbout();
}

void CMainDlg::ShowAbout()
{
    CAboutDlg dlg(this);
    dlg.DoModal();
}

void CMainDlg::OnCheckForNewVersion()
{
    CMainApp::CheckForNewVersion(this, false, true);
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus that truly leaves a watched combo box counts, and none counts while a run is
    // going on.
    if (event->type() == QEvent::FocusOut && !m_bRunning) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The field's own drop-down list and another window coming to the
        // front leave the focus where it was: the user has not left the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == m_pExtensionFilterCombo)
                OnFilterKillFocus();
            else if (watched == m_pSourceFolderCombo)
                OnSourceFolderKillFocus();
            else if (watched == m_pExtraFolderCombo)
                OnExtraFolderKillFocus();
        }
    }
    // Every event still goes to the base class, so this filter only observes and never consumes an
    // event.
    return TemplateDialog::eventFilter(watched, event);
}
