/*
 * Builds one menu per window as its child, with a Close item on Alt+F4 and an Alt+Space shortcut
 * that pops the menu at the window's top-left. Items keep their command number as data; choosing
 * one emits sysCommand, and Close then closes the window.
 */
#include "chrome/CSystemMenu.h"

#include "chrome/CCaptionStrip.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>

CSystemMenu::CSystemMenu(QWidget* window)
    : QMenu(window)
    , m_pWindow(window)
{
    setObjectName(QStringLiteral("systemMenu"));
    QAction* close = AppendMenu(kScClose, tr("&Close"));
    close->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    close->setShortcutVisibleInContextMenu(true);
    // Alt+Space opens the menu from the keyboard, as on a window-manager caption.
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+Space")), window);
    connect(shortcut, &QShortcut::activated, this, [this] {
        popup(m_pWindow->mapToGlobal(QPoint(0, 0)));
    });
}

CSystemMenu* CSystemMenu::GetSystemMenu(QWidget* window)
{
    if (!window)
        return nullptr;
    // Returning the existing direct child keeps repeated calls on one menu.
    if (auto* menu = window->findChild<CSystemMenu*>(QString(), Qt::FindDirectChildrenOnly))
        return menu;
    return new CSystemMenu(window);
}

QAction* CSystemMenu::AppendMenu(int nCommand, const QString& text)
{
    QAction* action = addAction(text);
    action->setData(nCommand);
    connect(action, &QAction::triggered, this, [this, nCommand] {
        emit sysCommand(nCommand);
        if (nCommand == kScClose)
            CCaptionStrip::CloseWindow(m_pWindow);
    });
    return action;
}

void CSystemMenu::AppendSeparator()
{
    addSeparator();
}

bool CSystemMenu::Execute(int nCommand)
{
    for (QAction* action : actions()) {
        // Separators carry no number, which reads as 0, so they are skipped to keep command 0 from
        // matching one.
        if (!action->isSeparator() && action->data().toInt() == nCommand) {
            action->trigger();
            return true;
        }
    }
    return false;
}
