#ifndef TERSIVA_APP_CFOLDERBROWSEDLG_H
#define TERSIVA_APP_CFOLDERBROWSEDLG_H

#include <QString>

#include <cstdint>

class QWidget;

/// The folder chooser of the two browse buttons: a modal folder dialog that
/// starts at the initial folder, shows the title and returns a file-system
/// path. Lives for one browse command.
class CFolderBrowseDlg {
public:
    /// Only folders of the file system can be chosen.
    static constexpr std::uint32_t kReturnOnlyFsDirs = 1;

    CFolderBrowseDlg(const QString& title, const QString& initialFolder, std::uint32_t nFlags = kReturnOnlyFsDirs,
                     QWidget* pOwner = nullptr);
    virtual ~CFolderBrowseDlg() = default;

    /// 1 when the user chose a folder, 2 when the user cancelled. Without an
    /// owner the application's active window owns the chooser.
    int DoModal();
    QString GetPath() const { return m_strPath; }

    QString GetTitle() const { return m_strTitle; }
    QString GetInitialFolder() const { return m_strInitialFolder; }
    std::uint32_t GetFlags() const { return m_nFlags; }

private:
    QString m_strTitle;
    QString m_strInitialFolder;
    std::uint32_t m_nFlags;
    QWidget* m_pOwner;
    QString m_strPath;
};

#endif
