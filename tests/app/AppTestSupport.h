/*
 * Gives the main-dialog tests their common ground. For each test, AppTest points XDG_CONFIG_HOME
 * at a fresh temporary folder, restores it afterwards and clears the dialog records. TestMainDlg
 * replaces the result and about windows by records. The static helpers find controls by object
 * name and drive them with simulated mouse and key input, the way a user would.
 */
#ifndef TERSIVA_TESTS_APP_APPTESTSUPPORT_H
#define TERSIVA_TESTS_APP_APPTESTSUPPORT_H

#include "app/CMainDlg.h"
#include "app/StoredSettings.h"
#include "platform/gui/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Lets googletest print CompressionOptions readably when an assertion about them fails.
inline void PrintTo(const CompressionOptions& o, std::ostream* out)
{
    *out << "{source \"" << o.m_strSourceFolder << "\", filter \"" << o.m_strExtensionFilter << "\", useExtra "
         << o.m_bUseExtraFolder << ", extra \"" << o.m_strExtraFolder << "\", structure " << o.m_bCopyFolderStructure
         << ", copyAll " << o.m_bCopyAllFiles << ", skip " << o.m_nSkipLines << "}";
}

/// The main dialog with the two modal windows it opens at the end of a
/// command replaced by records, so a test can run the commands without a
/// person to close them.
class TestMainDlg : public CMainDlg {
public:
    using CMainDlg::CMainDlg;

    // Holds what the dialog looked like at the moment it would have shown the result, so tests can
    // check the state at the end of a run.
    struct ResultCall {
        int nFileCount;
        double dPercent;
        bool bMainEnabled;
        bool bProgressVisible;
        bool bWaitCursor;
        std::size_t nRecords;
    };
    std::vector<ResultCall> m_results;
    int m_nAboutCount = 0;

protected:
    void ShowResult(int nFileCount, double dPercent) override
    {
        // Records instead of opening a modal window, so the run returns at once.
        m_results.push_back({nFileCount, dPercent, isEnabled(), GetCompressingDlg().isVisible(),
                             QApplication::overrideCursor() != nullptr, GetStatistics().size()});
    }
    void ShowAbout() override { ++m_nAboutCount; }
};

/// Each test gets its own settings folder, an empty record of what the user
/// was shown, and helpers to open the main dialog and reach its controls.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        // Both the value and whether it was set are kept, so TearDown can tell an unset variable
        // from an empty one.
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        m_bHadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        UserDialogs::ClearRecords();
    }
    void TearDown() override
    {
        if (m_bHadConfigHome)
            qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
        UserDialogs::ClearRecords();
    }

    static StoredSettings Stored(int bUseExtra, int bStructure, const std::string& source, const std::string& extra,
                                 int bCopyAll = 0)
    {
        StoredSettings settings;
        // The skip count stays at StoredSettings' default; only the filter and the given folders
        // and flags are set.
        settings.m_options.m_strExtensionFilter = kDefaultExtensionFilter;
        settings.m_options.m_bUseExtraFolder = bUseExtra;
        settings.m_options.m_bCopyFolderStructure = bStructure;
        settings.m_options.m_strSourceFolder = source;
        settings.m_options.m_strExtraFolder = extra;
        settings.m_options.m_bCopyAllFiles = bCopyAll;
        return settings;
    }

    /// Opens `dlg` as the active window, as the program would show it.
    static void Open(TestMainDlg& dlg)
    {
        ASSERT_TRUE(dlg.Create());
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    template <class T>
    static T* Find(const QWidget& dlg, const char* name)
    {
        T* widget = dlg.findChild<T*>(QString::fromLatin1(name));
        // A missing control fails the test and names it, but null is still returned to the caller.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QComboBox* SourceCombo(const QWidget& d) { return Find<QComboBox>(d, "sourceFolderCombo"); }
    static QComboBox* ExtraCombo(const QWidget& d) { return Find<QComboBox>(d, "extraFolderCombo"); }
    static QComboBox* FilterCombo(const QWidget& d) { return Find<QComboBox>(d, "extensionFilterCombo"); }
    static QCheckBox* UseExtraCheck(const QWidget& d) { return Find<QCheckBox>(d, "useExtraFolderCheck"); }
    static QCheckBox* StructureCheck(const QWidget& d) { return Find<QCheckBox>(d, "copyStructureCheck"); }
    static QCheckBox* CopyAllCheck(const QWidget& d) { return Find<QCheckBox>(d, "copyAllCheck"); }
    static QPushButton* CompressButton(const QWidget& d) { return Find<QPushButton>(d, "compressButton"); }
    static QPushButton* SourceBrowse(const QWidget& d) { return Find<QPushButton>(d, "sourceBrowseButton"); }
    static QPushButton* ExtraBrowse(const QWidget& d) { return Find<QPushButton>(d, "extraBrowseButton"); }
    static QLineEdit* SkipLinesEdit(const QWidget& d) { return Find<QLineEdit>(d, "skipLinesEdit"); }

    /// A click on a check box's square.
    static void ClickCheck(QCheckBox* check) { QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2)); }
    /// The user replaces a field's whole text by typing.
    static void TypeOver(QLineEdit* edit, const QString& text)
    {
        edit->setFocus(Qt::MouseFocusReason);
        // Selecting first makes the typed text replace the old one; for an empty text, a Backspace
        // deletes the selection, since typing nothing would change nothing.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    static void TypeOver(QComboBox* combo, const QString& text)
    {
        combo->setFocus(Qt::MouseFocusReason);
        // Needs an editable combo box, whose line edit takes the typing.
        TypeOver(combo->lineEdit(), text);
    }
    /// The user leaves a field with Tab.
    static void TabAway(QWidget* field)
    {
        // Focus is set first, so the Tab moves focus away from this very field.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    // Item texts in list order, for comparing a combo box's entries with EXPECT_EQ.
    static std::vector<std::string> Entries(const QComboBox* combo)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < combo->count(); ++i)
            entries.push_back(combo->itemText(i).toStdString());
        return entries;
    }

    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_config;
    QByteArray m_oldConfigHome;
    bool m_bHadConfigHome = false;
};

#endif
