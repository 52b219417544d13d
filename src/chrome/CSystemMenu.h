#ifndef TERSIVA_CHROME_CSYSTEMMENU_H
#define TERSIVA_CHROME_CSYSTEMMENU_H

#include <QMenu>

class QWidget;

/// The system menu of a window that draws its own caption: opened from the
/// caption's icon, a right click on the caption or Alt+Space. It starts with
/// "&Close"; a dialog appends its own commands and receives them through
/// sysCommand(), e.g.
///
///     CSystemMenu* menu = CSystemMenu::GetSystemMenu(this);
///     menu->AppendSeparator();
///     menu->AppendMenu(16, tr("About Tersiva..."));
///     connect(menu, &CSystemMenu::sysCommand, this, &CMainDlg::OnSysCommand);
class CSystemMenu : public QMenu {
    Q_OBJECT

public:
    /// The command number of the standard Close item.
    static constexpr int kScClose = 0xF060;

    /// The window's system menu, made on first use (a child of the window,
    /// so it lives as long as the window).
    static CSystemMenu* GetSystemMenu(QWidget* window);

    /// Appends a command item; choosing it emits sysCommand(nCommand).
    QAction* AppendMenu(int nCommand, const QString& text);
    void AppendSeparator();

    /// Chooses the item with this command number as a click would. False
    /// when the menu has no such item.
    bool Execute(int nCommand);

signals:
    /// An item was chosen. For Close (kScClose) the window is closed right
    /// after this signal.
    void sysCommand(int nCommand);

private:
    explicit CSystemMenu(QWidget* window);

    QWidget* m_pWindow;
};

#endif
