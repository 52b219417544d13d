#ifndef TERSIVA_TESTS_CHROME_CHROMETESTSUPPORT_H
#define TERSIVA_TESTS_CHROME_CHROMETESTSUPPORT_H

#include "chrome/CPaintTitle.h"
#include "platform/ProcessLauncher.h"
#include "platform/gui/TemplateDialog.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

/// A template dialog that installs the caption painter the way every dialog
/// of the program does.
class CaptionDialog : public TemplateDialog {
public:
    explicit CaptionDialog(int templateId) : TemplateDialog(templateId) {}
    CPaintTitle m_paintTitle;

protected:
    bool OnInitDialog() override
    {
        m_paintTitle.Install(this, -1, -1, true);
        m_paintTitle.SetSweepGradient(CPaintTitle::kStandardSweep);
        return true;
    }
};

/// Records the programs it is asked to start; programs named in
/// m_failing do not start, and xdg-mime answers m_strMimeAnswer.
class FakeLauncher : public ProcessLauncher {
public:
    bool StartDetached(const std::vector<std::string>& argv, std::string* error) override
    {
        m_calls.push_back(argv);
        if (m_failing.count(argv.front())) {
            if (error)
                *error = argv.front() + ": No such file or directory";
            return false;
        }
        return true;
    }
    bool RunAndWait(const std::vector<std::string>& argv, std::string* output, std::string* error) override
    {
        m_calls.push_back(argv);
        if (m_failing.count(argv.front())) {
            if (error)
                *error = argv.front() + " failed";
            return false;
        }
        if (output)
            *output = m_strMimeAnswer;
        return true;
    }

    std::vector<std::vector<std::string>> m_calls;
    std::set<std::string> m_failing;
    std::string m_strMimeAnswer;
};

/// Sends a mouse event at `pos` (widget coordinates). For a move, `button`
/// is the button held down (Qt::NoButton: none).
inline void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    const bool move = type == QEvent::MouseMove;
    const Qt::MouseButtons held = (type == QEvent::MouseButtonRelease) ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), move ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

#endif
