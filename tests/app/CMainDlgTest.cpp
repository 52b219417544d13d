/*
 * Drives CMainDlg through its widgets using TestMainDlg and the AppTestSupport helpers, and checks
 * the rules the dialog keeps. These cover which controls are enabled, how the folder and filter
 * histories grow and shrink, how the skip-line count is read and prompted, and that every way of
 * closing saves settings. They also cover registration on opening, the About entries, the
 * command-line folder, and refusal of an extra folder whose text contains the source. Each test
 * calls SaveSettings before Open, because opening reads what is stored. UserDialogs supplies the
 * folder a browse returns and records each folder request and message, so tests can read them
 * back.
 */
#include "app/CMainDlg.h"

#include "AppTestSupport.h"
#include "app/CUpDownCtrl.h"
#include "app/RegistryKey.h"
#include "chrome/CSystemMenu.h"

#include <QDir>

#include <array>
#include <functional>

namespace {

using MainDlgTest = AppTest;

// ---------------------------------------------------------------------------
// Enabling rules

struct EnablingRow {
    const char* name;
    // Settings saved before opening. As the row names and later tests bear out, Stored takes the
    // extra-folder flag, the structure flag, the source, the extra folder and optionally the
    // copy-all flag.
    StoredSettings stored;
    // Runs after Open and before the controls are read. The no-op action checks the state the
    // dialog sets up on opening.
    std::function<void(TestMainDlg&)> act;
    /// Enabled: 1012 structure, 1004 browse, 1011 extra field, 1026 copy all, 1002 Compress.
    std::array<bool, 5> expected;
};

// Rules on opening differ from rules after a handler runs. For example, opening with only the
// source stored leaves Compress off, yet typing a source with the option on and an empty extra
// field turns it on. Each row pins one such case.
TEST_F(MainDlgTest, EnablingFollowsTheRulesRowByRow)
{
    // Rows that check only the state set on opening use this empty action.
    const auto nothing = [](TestMainDlg&) {};
    const EnablingRow rows[] = {
        {"opening: option off, only the source stored", Stored(0, 0, "/s", ""), nothing, {0, 0, 0, 0, 0}},
        {"opening: option off, both folders stored", Stored(0, 0, "/s", "/e"), nothing, {0, 0, 0, 0, 1}},
        {"opening: option on, structure off", Stored(1, 0, "/s", "/e"), nothing, {1, 1, 1, 0, 1}},
        {"opening: option on, structure on, no extra folder", Stored(1, 1, "/s", ""), nothing, {1, 1, 1, 1, 0}},
        {"opening: a stored flag of 2 is 'not 0' but not '1'", Stored(2, 0, "/s", "/e"), nothing, {1, 1, 1, 1, 1}},
        {"1010 on with an empty extra field disables Compress; 1026 on although 1012 is clear",
         Stored(0, 0, "/s", ""),
         [](TestMainDlg& d) {
             // The assert shows Compress is on before the checkbox click, so the expected 0 comes
             // from the click itself.
             TypeOver(SourceCombo(d), "/t");
             ASSERT_TRUE(CompressButton(d)->isEnabled());
             ClickCheck(UseExtraCheck(d));
         },
         {1, 1, 1, 1, 0}},
        {"then typing into the extra field enables Compress", Stored(0, 0, "/s", ""),
         [](TestMainDlg& d) {
             // Clicking the option with an empty extra field turns Compress off, and one typed
             // character in the extra field turns it on again.
             ClickCheck(UseExtraCheck(d));
             QTest::keyClicks(ExtraCombo(d)->lineEdit(), "/");
         },
         {1, 1, 1, 1, 1}},
        {"1010 off keeps Compress as it was", Stored(1, 0, "", ""),
         [](TestMainDlg& d) {
             // The stored flag opens with the option on, so the click turns it off. Typing into
             // the source has already enabled Compress, and the click leaves it enabled while
             // disabling the extra controls.
             QTest::keyClicks(SourceCombo(d)->lineEdit(), "/");
             ClickCheck(UseExtraCheck(d));
         },
         {0, 0, 0, 0, 1}},
        {"1012 clicked on enables 1026", Stored(1, 0, "/s", "/e"), [](TestMainDlg& d) { ClickCheck(StructureCheck(d)); },
         {1, 1, 1, 1, 1}},
        {"1012 clicked on and off again disables 1026", Stored(1, 0, "/s", "/e"),
         [](TestMainDlg& d) {
             // Two clicks return structure to clear, which must disable 1026 again.
             ClickCheck(StructureCheck(d));
             ClickCheck(StructureCheck(d));
         },
         {1, 1, 1, 0, 1}},
        {"typing a source enables Compress whatever the extra folder", Stored(1, 0, "", ""),
         [](TestMainDlg& d) { QTest::keyClicks(SourceCombo(d)->lineEdit(), "/"); }, {1, 1, 1, 0, 1}},
        {"emptying the source disables Compress", Stored(0, 0, "/s", "/e"),
         [](TestMainDlg& d) { TypeOver(SourceCombo(d), ""); }, {0, 0, 0, 0, 0}},
        {"emptying the extra field with the option on disables Compress", Stored(1, 1, "/s", "/e"),
         [](TestMainDlg& d) { TypeOver(ExtraCombo(d), ""); }, {1, 1, 1, 1, 0}},
    };
    for (const EnablingRow& row : rows) {
        SCOPED_TRACE(row.name);
        SaveSettings(row.stored);
        // A fresh dialog per row keeps one row's handler effects out of the next row.
        TestMainDlg dlg;
        Open(dlg);
        row.act(dlg);
        // Same order as EnablingRow::expected: structure, browse, extra field, copy all, Compress.
        const std::array<bool, 5> actual = {StructureCheck(dlg)->isEnabled(), ExtraBrowse(dlg)->isEnabled(),
                                            ExtraCombo(dlg)->isEnabled(), CopyAllCheck(dlg)->isEnabled(),
                                            CompressButton(dlg)->isEnabled()};
        EXPECT_EQ(actual, row.expected);
        dlg.hide();
    }
}

// Clearing structure disables copy-all, but its tick stays and is still copied into the options.
TEST_F(MainDlgTest, DisabledCopyAllKeepsItsTickAndStillCounts)
{
    SaveSettings(Stored(1, 1, "/s", "/e", 1));
    TestMainDlg dlg;
    Open(dlg);
    ClickCheck(StructureCheck(dlg));
    EXPECT_FALSE(CopyAllCheck(dlg)->isEnabled());
    EXPECT_TRUE(CopyAllCheck(dlg)->isChecked());
    // UpdateData(true) moves the control values into the members and options read below.
    dlg.UpdateData(true);
    EXPECT_EQ(dlg.GetOptions().m_bCopyAllFiles, 1);
    EXPECT_EQ(dlg.GetOptions().m_bCopyFolderStructure, 0);
}

// ---------------------------------------------------------------------------
// Histories

TEST_F(MainDlgTest, LoadedEntriesAreSortedWithoutRegardToCaseAndNewOnesGoOnTop)
{
    // The loaded history is sorted without regard to case: "/web/a" < "/web/b" < "/Web/C",
    // although 'W' sorts before 'w' by code point.
    StoredSettings stored = Stored(0, 0, "/web/b", "");
    stored.m_sourceFolderHistory = {"/web/b", "/Web/C", "/web/a"};
    SaveSettings(stored);
    TestMainDlg dlg;
    Open(dlg);
    QComboBox* source = SourceCombo(dlg);
    EXPECT_EQ(Entries(source), (std::vector<std::string>{"/web/a", "/web/b", "/Web/C"}));

    // Each entry added on leaving goes to index 0, so after "/zz" and then "/aa", the newer "/aa"
    // leads and the list is no longer sorted.
    TypeOver(source, "/zz");
    TabAway(source);
    TypeOver(source, "/aa");
    TabAway(source);
    EXPECT_EQ(Entries(source), (std::vector<std::string>{"/aa", "/zz", "/web/a", "/web/b", "/Web/C"}));
    EXPECT_EQ(source->currentText(), "/aa");
}

// A typed text is added only when no entry begins with it, compared without regard to case. "/Web"
// is a prefix of "/web/site", and "/WEB/SITE" equals it but for case. Only "/web/site/x" goes on
// top.
TEST_F(MainDlgTest, LeavingAFieldAddsOnlyTextsNoEntryBeginsWith)
{
    struct Row {
        const char* name;
        const char* typed;
        bool bAdded;
    } rows[] = {
        {"an entry begins with it", "/Web", false},
        {"an entry equals it but for case", "/WEB/SITE", false},
        {"longer than every entry", "/web/site/x", true},
        {"empty field", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StoredSettings stored = Stored(0, 0, "", "");
        stored.m_sourceFolderHistory = {"/web/site"};
        SaveSettings(stored);
        TestMainDlg dlg;
        Open(dlg);
        TypeOver(SourceCombo(dlg), QString::fromLatin1(row.typed));
        TabAway(SourceCombo(dlg));
        std::vector<std::string> expected = {"/web/site"};
        if (row.bAdded)
            expected.insert(expected.begin(), row.typed);
        EXPECT_EQ(Entries(SourceCombo(dlg)), expected);
        dlg.hide();
    }
}

// The new entry always goes on top, and the tenth entry drops out. With 9 loaded the count reaches
// 10, with 10 it stays 10, and with 12 it stays 12, so only the tenth entry goes, not everything
// past ten.
TEST_F(MainDlgTest, AFullListLosesItsTenthEntry)
{
    struct Row {
        int nLoaded;
        int nAfter;
    } rows[] = {{9, 10}, {10, 10}, {12, 12}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nLoaded);
        StoredSettings stored = Stored(1, 0, "/s", "");
        for (int i = 0; i < row.nLoaded; ++i)
            stored.m_extraFolderHistory.push_back("/out" + std::to_string(10 + i));
        SaveSettings(stored);
        TestMainDlg dlg;
        Open(dlg);
        QComboBox* extra = ExtraCombo(dlg);
        // Holds the entry at index 9 before typing, or "" when fewer than ten are loaded, so the
        // absence check runs only when a tenth entry existed.
        const std::string tenth = extra->count() >= 10 ? extra->itemText(9).toStdString() : "";
        TypeOver(extra, "/new");
        TabAway(extra);
        const std::vector<std::string> entries = Entries(extra);
        ASSERT_EQ(static_cast<int>(entries.size()), row.nAfter);
        EXPECT_EQ(entries.front(), "/new");
        if (!tenth.empty()) {
            EXPECT_EQ(std::count(entries.begin(), entries.end(), tenth), 0);
        }
        dlg.hide();
    }
}

// Choosing an entry with the Down key puts the former value "/old" at the top of the list, while
// the field and m_strSourceFolder take the chosen entry. Either stored entry is accepted.
TEST_F(MainDlgTest, ChoosingFromTheListPutsThePreviousValueInIt)
{
    StoredSettings stored = Stored(0, 0, "/old", "");
    stored.m_sourceFolderHistory = {"/a", "/b"};
    SaveSettings(stored);
    TestMainDlg dlg;
    Open(dlg);
    QComboBox* source = SourceCombo(dlg);
    // Focus first, so the key press reaches the combo box.
    source->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(source, Qt::Key_Down);
    const QString chosen = source->currentText();
    EXPECT_TRUE(chosen == "/a" || chosen == "/b") << chosen.toStdString();
    EXPECT_EQ(Entries(source).front(), "/old");
    EXPECT_EQ(source->currentText(), chosen) << "the field keeps the chosen entry";
    EXPECT_EQ(dlg.m_strSourceFolder, chosen.toStdString());
}

// Leaving the filter field with new text moves the previous filter into the list. The typed
// "*.php" stays only in the field.
TEST_F(MainDlgTest, TypingANewFilterPutsThePreviousFilterInTheList)
{
    SaveSettings(Stored(0, 0, "/s", ""));
    TestMainDlg dlg;
    Open(dlg);
    QComboBox* filter = FilterCombo(dlg);
    ASSERT_EQ(filter->currentText().toStdString(), kDefaultExtensionFilter);
    TypeOver(filter, "*.php");
    TabAway(filter);
    EXPECT_EQ(Entries(filter), (std::vector<std::string>{kDefaultExtensionFilter}));
    EXPECT_EQ(filter->currentText(), "*.php");
}

// Typing stops once the text would exceed the field's width. The kept text is therefore a prefix
// of the 240 typed characters, and its pixel advance fits the contents rect.
TEST_F(MainDlgTest, TheFilterFieldTakesOnlyWhatFitsItsWidth)
{
    TestMainDlg dlg;
    Open(dlg);
    QLineEdit* field = FilterCombo(dlg)->lineEdit();
    const QString typed = QString("*.htm;").repeated(40);
    TypeOver(FilterCombo(dlg), typed);
    const QString kept = field->text();
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_LT(kept.size(), typed.size());
    EXPECT_TRUE(typed.startsWith(kept)) << "typing stops at the edge; nothing typed before is lost";
    EXPECT_LE(field->fontMetrics().horizontalAdvance(kept), field->contentsRect().width());
}

// With "*.HTML" stored and the default filter in the history, opening shows the whole history
// entry that begins with the stored value. UpdateData(true) then reads that longer text back.
TEST_F(MainDlgTest, ARefreshShowsTheWholeFilterEntryThatBeginsWithTheValue)
{
    StoredSettings stored = Stored(0, 0, "/s", "");
    stored.m_filterHistory = {kDefaultExtensionFilter};
    stored.m_options.m_strExtensionFilter = "*.HTML";
    SaveSettings(stored);
    TestMainDlg dlg;
    Open(dlg);
    EXPECT_EQ(FilterCombo(dlg)->currentText().toStdString(), kDefaultExtensionFilter);
    dlg.UpdateData(true);
    EXPECT_EQ(dlg.m_strExtensionFilter, kDefaultExtensionFilter);
}

// Browsing starts at the current value, puts the chosen folder in the field and the previous value
// on top of the list. It enables Compress even though no extra folder is stored.
TEST_F(MainDlgTest, BrowsingASourceFolderPutsThePreviousOneOnTop)
{
    StoredSettings stored = Stored(0, 0, "/prev", "");
    stored.m_sourceFolderHistory = {"/a"};
    SaveSettings(stored);
    TestMainDlg dlg;
    Open(dlg);
    UserDialogs::SetNextFolder("/chosen");
    QTest::mouseClick(SourceBrowse(dlg), Qt::LeftButton);
    ASSERT_EQ(UserDialogs::FolderRequests().size(), 1u);
    EXPECT_EQ(UserDialogs::FolderRequests()[0].title, "Please select a path");
    EXPECT_EQ(UserDialogs::FolderRequests()[0].initialFolder, "/prev");
    EXPECT_EQ(SourceCombo(dlg)->currentText(), "/chosen");
    EXPECT_EQ(Entries(SourceCombo(dlg)), (std::vector<std::string>{"/prev", "/a"}));
    EXPECT_TRUE(CompressButton(dlg)->isEnabled());

    // Cancelled: nothing changes but the field is refreshed.
    QTest::mouseClick(SourceBrowse(dlg), Qt::LeftButton);
    EXPECT_EQ(SourceCombo(dlg)->currentText(), "/chosen");
    // Still two entries: the cancelled browse pushes "/chosen" into the list.
    EXPECT_EQ(Entries(SourceCombo(dlg)).size(), 2u);
}

// ---------------------------------------------------------------------------
// Reading the skip count

TEST_F(MainDlgTest, SkipCountReadingPromptsAndKeepsWhatTheRulesSay)
{
    // The expected prompts are compared verbatim, so any change to the dialog's wording must be
    // made here too.
    const QString noInteger = QStringLiteral("Geben Sie bitte eine ganze Zahl ein.");
    const QString range = QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen 0 und 100000 ein.");
    struct Row {
        const char* typed;
        QString prompt; // empty: none
        // What the member holds after reading. Text that is no integer, or that overflows int like
        // "99999999999", keeps the stored 7. An out-of-range integer such as 100001 or -1 is kept
        // all the same after the range prompt. Surrounding blanks and a leading '+' are accepted.
        int nValue;
    } rows[] = {
        {"12", {}, 12},
        {" \t+42\t ", {}, 42},
        {"100000", {}, 100000},
        {"0", {}, 0},
        {"", noInteger, 7},
        {"1.000", noInteger, 7},
        {"12abc", noInteger, 7},
        {"- 5", noInteger, 7},
        {"100001", range, 100001},
        {"-1", range, -1},
        {"99999999999", range, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        StoredSettings stored = Stored(0, 0, "/s", "");
        stored.m_options.m_nSkipLines = 7;
        SaveSettings(stored);
        // Clears the previous row's records so the message count applies to this row only.
        UserDialogs::ClearRecords();
        TestMainDlg dlg;
        Open(dlg);
        QLineEdit* edit = SkipLinesEdit(dlg);
        edit->setText(QString::fromLatin1(row.typed));
        // Any handler that reads the controls; this one goes on to enable the extra-folder controls.
        ClickCheck(UseExtraCheck(dlg));
        EXPECT_EQ(dlg.m_nSkipLines, row.nValue);
        EXPECT_TRUE(StructureCheck(dlg)->isEnabled()) << "a failed reading must not stop the handler";
        EXPECT_EQ(dlg.m_bUseExtraFolder, 1);
        if (row.prompt.isEmpty()) {
            EXPECT_TRUE(UserDialogs::Messages().empty());
        } else {
            ASSERT_EQ(UserDialogs::Messages().size(), 1u);
            EXPECT_EQ(UserDialogs::Messages()[0].text, row.prompt);
            // On a prompt, focus returns to the edit with its whole text selected, and the field
            // shows the kept value, e.g. "" becomes "7".
            EXPECT_EQ(dlg.focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_EQ(edit->text(), QString::number(row.nValue)) << "the refresh shows the value kept";
        }
        dlg.hide();
    }
}

// The spin control steps only within 0..10000, yet a typed 100000 passes UpdateData without a
// prompt, because reading allows up to 100000.
TEST_F(MainDlgTest, SpinControlSteps0To10000WhileTypedValuesUpTo100000Pass)
{
    SaveSettings(Stored(0, 0, "/s", ""));
    TestMainDlg dlg;
    Open(dlg);
    auto* spin = Find<CUpDownCtrl>(dlg, "skipLinesSpin");
    QLineEdit* edit = SkipLinesEdit(dlg);
    ASSERT_EQ(spin->GetBuddy(), edit);
    EXPECT_EQ(spin->GetLower(), 0);
    EXPECT_EQ(spin->GetUpper(), 10000);
    EXPECT_LE(edit->geometry().right(), spin->geometry().left()) << "the arrows sit beside the field, not on it";

    edit->setText("9999");
    auto* up = spin->findChild<QWidget*>("upButton");
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(edit->text(), "10000");
    // The Down key in the buddy edit steps as well as the arrow buttons do.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "9999");

    edit->setText("100000");
    dlg.UpdateData(true);
    EXPECT_EQ(dlg.m_nSkipLines, 100000);
    EXPECT_TRUE(UserDialogs::Messages().empty());
}

// ---------------------------------------------------------------------------
// Close

TEST_F(MainDlgTest, EveryWayOfClosingSavesEverything)
{
    // Four close routes. Each opens a fresh dialog, changes every setting, closes, and then
    // reloads what was stored.
    const std::pair<const char*, std::function<void(TestMainDlg&)>> routes[] = {
        {"Close button", [](TestMainDlg& d) { QTest::mouseClick(Find<QPushButton>(d, "closeButton"), Qt::LeftButton); }},
        {"Esc key", [](TestMainDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"window close", [](TestMainDlg& d) { d.close(); }},
        {"system menu Close", [](TestMainDlg& d) { CSystemMenu::GetSystemMenu(&d)->Execute(CSystemMenu::kScClose); }},
    };
    for (const auto& [name, close] : routes) {
        SCOPED_TRACE(name);
        StoredSettings stored = Stored(0, 0, "/src/old", "");
        stored.m_sourceFolderHistory = {"/b", "/A"};
        // The store keeps a filter only together with a filter history.
        stored.m_filterHistory = {"*.htm"};
        SaveSettings(stored);
        TestMainDlg dlg;
        Open(dlg);

        // Only the source is committed by leaving its field. The other fields are just typed over,
        // so saving must read the controls at close time.
        TypeOver(SourceCombo(dlg), "/src/new");
        TabAway(SourceCombo(dlg));
        ClickCheck(UseExtraCheck(dlg));
        TypeOver(ExtraCombo(dlg), "/out");
        ClickCheck(StructureCheck(dlg));
        ClickCheck(CopyAllCheck(dlg));
        TypeOver(SkipLinesEdit(dlg), "12");
        TypeOver(FilterCombo(dlg), "*.php");
        close(dlg);

        EXPECT_FALSE(dlg.isVisible());
        // Every route ends with a cancel result, yet the settings are still saved.
        EXPECT_EQ(dlg.result(), TemplateDialog::kIdCancel);
        const StoredSettings saved = LoadSettings();
        CompressionOptions expected;
        expected.m_strSourceFolder = "/src/new";
        expected.m_strExtensionFilter = "*.php";
        expected.m_bUseExtraFolder = 1;
        expected.m_strExtraFolder = "/out";
        expected.m_bCopyFolderStructure = 1;
        expected.m_bCopyAllFiles = 1;
        expected.m_nSkipLines = 12;
        EXPECT_EQ(saved.m_options, expected);
        // The new "/src/new" is on top, followed by the loaded entries in their sorted order, "/A"
        // then "/b".
        EXPECT_EQ(saved.m_sourceFolderHistory, (std::vector<std::string>{"/src/new", "/A", "/b"}));
        EXPECT_TRUE(UserDialogs::Messages().empty());
    }
}

// An out-of-range count prompts during close, but it neither stops the close nor gets dropped:
// 200000 is saved as typed.
TEST_F(MainDlgTest, ClosingWithAnInvalidCountPromptsAndStillSavesAndCloses)
{
    SaveSettings(Stored(0, 0, "/s", ""));
    TestMainDlg dlg;
    Open(dlg);
    TypeOver(SkipLinesEdit(dlg), "200000");
    QTest::keyClick(&dlg, Qt::Key_Escape);
    ASSERT_EQ(UserDialogs::Messages().size(), 1u);
    EXPECT_EQ(UserDialogs::Messages()[0].text, "Geben Sie bitte eine ganze Zahl zwischen 0 und 100000 ein.");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(LoadSettings().m_options.m_nSkipLines, 200000);
}

// Opening alone writes the Info and Path values under the current-user key. No other action is
// needed.
TEST_F(MainDlgTest, OpeningRegistersTheComponent)
{
    TestMainDlg dlg;
    Open(dlg);
    RegistryKey key(kHkeyCurrentUser, "Software\\Orlentek\\Toolvane\\Installed Components\\Tersiva", false);
    ASSERT_TRUE(key.IsOpen());
    std::string info;
    std::string path;
    EXPECT_TRUE(key.ReadString("Info", info));
    EXPECT_EQ(info, "Komprimieren von HTML Dateien");
    EXPECT_TRUE(key.ReadString("Path", path));
    EXPECT_FALSE(path.empty());
}

// The About box opens from the info button and from the last system-menu item, which follows a
// separator. m_nAboutCount counts each opening.
TEST_F(MainDlgTest, SystemMenuAboutItemAndInfoButtonOpenAbout)
{
    TestMainDlg dlg;
    Open(dlg);
    QTest::mouseClick(Find<QPushButton>(dlg, "infoButton"), Qt::LeftButton);
    EXPECT_EQ(dlg.m_nAboutCount, 1);
    const QList<QAction*> actions = CSystemMenu::GetSystemMenu(&dlg)->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(actions.back()->text(), "About Tersiva...");
    EXPECT_TRUE(CSystemMenu::GetSystemMenu(&dlg)->Execute(CMainDlg::kIdmAboutBox));
    EXPECT_EQ(dlg.m_nAboutCount, 2);
}

// ---------------------------------------------------------------------------
// Command-line folder

TEST_F(MainDlgTest, CommandLineFolderReplacesTheStoredOneWithoutChangingCompressOrHistory)
{
    // A command-line folder replaces the stored source in the field. Compress stays as the stored
    // folders set it, and the source list stays empty. For example, with the source empty and "/e"
    // stored, Compress stays off.
    struct Row {
        const char* name;
        StoredSettings stored;
        bool bCompress;
    } rows[] = {
        {"stored extra folder empty", Stored(0, 0, "/stored", ""), false},
        {"stored source empty", Stored(0, 0, "", "/e"), false},
        {"both stored", Stored(0, 0, "/stored", "/e"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SaveSettings(row.stored);
        TestMainDlg dlg("/from/command/line");
        Open(dlg);
        EXPECT_EQ(SourceCombo(dlg)->currentText(), "/from/command/line");
        EXPECT_EQ(CompressButton(dlg)->isEnabled(), row.bCompress);
        EXPECT_EQ(SourceCombo(dlg)->count(), 0);
        dlg.hide();
    }
}

// ---------------------------------------------------------------------------
// Extra folder inside the source

TEST_F(MainDlgTest, CompressRefusesAnExtraFolderThatContainsTheSourceText)
{
    // Containment ignores case and checks the source as a prefix. So "/site/out" is inside
    // "/Site", "/Site2" is refused for merely beginning with "/Site", and an empty source is
    // contained in every folder.
    const QString text = QStringLiteral(
        "The destination folder is same or a subfolder\nof the compressing folder!\n\nPlease choose another folder.");
    struct Row {
        const char* name;
        StoredSettings stored;
        const char* typedExtra; // typed into the extra field before the click, if any
    } rows[] = {
        {"subfolder in other case, option off", Stored(0, 0, "/Site", "/site/out"), nullptr},
        {"folder merely beginning with the source", Stored(1, 0, "/Site", "/Site2"), nullptr},
        {"empty source", Stored(1, 0, "", ""), "/out"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SaveSettings(row.stored);
        UserDialogs::ClearRecords();
        TestMainDlg dlg;
        Open(dlg);
        if (row.typedExtra)
            TypeOver(ExtraCombo(dlg), QString::fromLatin1(row.typedExtra));
        const QString extraText = ExtraCombo(dlg)->currentText();
        // Compress must be enabled for the click to reach the check. In the empty-source row,
        // typing into the extra field is what enables it.
        ASSERT_TRUE(CompressButton(dlg)->isEnabled());
        QTest::mouseClick(CompressButton(dlg), Qt::LeftButton);
        ASSERT_EQ(UserDialogs::Messages().size(), 1u);
        EXPECT_EQ(UserDialogs::Messages()[0].text, text);
        EXPECT_EQ(UserDialogs::Messages()[0].caption, "Foldererror");
        EXPECT_EQ(UserDialogs::Messages()[0].icon, UserDialogs::Error);
        // On refusal the member is cleared but the combo keeps its text, Compress turns off,
        // nothing runs, and no override cursor is left set.
        EXPECT_TRUE(dlg.m_strExtraFolder.empty());
        EXPECT_EQ(ExtraCombo(dlg)->currentText(), extraText) << "the field itself is left alone";
        EXPECT_FALSE(CompressButton(dlg)->isEnabled());
        EXPECT_TRUE(dlg.m_results.empty()) << "no run";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        dlg.hide();
    }
}

// Browsing uses the same containment check. A refused choice leaves the field empty, Compress off
// and the history unchanged. An accepted choice fills the field and puts "/prev" on top of the
// list.
TEST_F(MainDlgTest, BrowsingForTheExtraFolderRefusesOneInsideTheSource)
{
    struct Row {
        const char* name;
        const char* source;
        const char* chosen;
        bool bRefused;
    } rows[] = {
        {"name beginning with the source", "/Web", "/WebOut", true},
        {"below the source", "/web", "/web/x", true},
        {"empty source", "", "/out", true},
        {"elsewhere", "/Web", "/out", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StoredSettings stored = Stored(1, 0, row.source, "/prev");
        stored.m_extraFolderHistory = {"/a"};
        SaveSettings(stored);
        UserDialogs::ClearRecords();
        TestMainDlg dlg;
        Open(dlg);
        UserDialogs::SetNextFolder(QString::fromLatin1(row.chosen));
        QTest::mouseClick(ExtraBrowse(dlg), Qt::LeftButton);
        ASSERT_EQ(UserDialogs::FolderRequests().size(), 1u);
        EXPECT_EQ(UserDialogs::FolderRequests()[0].initialFolder, "/prev");
        if (row.bRefused) {
            ASSERT_EQ(UserDialogs::Messages().size(), 1u);
            EXPECT_EQ(UserDialogs::Messages()[0].caption, "Foldererror");
            EXPECT_EQ(ExtraCombo(dlg)->currentText(), "");
            EXPECT_FALSE(CompressButton(dlg)->isEnabled());
            EXPECT_EQ(Entries(ExtraCombo(dlg)), (std::vector<std::string>{"/a"}));
        } else {
            EXPECT_TRUE(UserDialogs::Messages().empty());
            EXPECT_EQ(ExtraCombo(dlg)->currentText(), row.chosen);
            EXPECT_TRUE(CompressButton(dlg)->isEnabled());
            EXPECT_EQ(Entries(ExtraCombo(dlg)), (std::vector<std::string>{"/prev", "/a"}));
        }
        dlg.hide();
    }
}

} // namespace
