/*
 * Wraps the shared folder chooser for one browse command. DoModal picks an owner and treats an
 * empty answer as cancelling with result 2; otherwise it stores the path with native separators
 * and returns 1.
 */
#include "app/CFolderBrowseDlg.h"

#include "platform/gui/UserDialogs.h"

#include <QApplication>
#include <QDir>

CFolderBrowseDlg::CFolderBrowseDlg(const QString& title, const QString& initialFolder, std::uint32_t nFlags,
                                   QWidget* pOwner)
    : m_strTitle(title)
    , m_strInitialFolder(initialFolder)
    , m_nFlags(nFlags)
    , m_pOwner(pOwner)
{
}

int CFolderBrowseDlg::DoModal()
{
    QWidget* owner = m_pOwner ? m_pOwner : QApplication::activeWindow();
    const QString chosen = UserDialogs::ChooseFolder(owner, m_strTitle, m_strInitialFolder);
    if (chosen.isEmpty())
        return 2;
    // Native separators make the stored path look the way the platform writes folders, for example
    // with backslashes on Windows.
    m_strPath = QDir::toNativeSeparators(chosen);
    return 1;
}
