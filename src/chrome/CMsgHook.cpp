#include "chrome/CMsgHook.h"

#include <QEvent>
#include <QObject>
#include <unordered_map>

namespace {

/// The event being handled right now, so that Default() can hand it on.
struct CurrentEvent {
    QObject* window = nullptr;
    QEvent* event = nullptr;
};

CurrentEvent s_current;

bool CallWindowEvent(QObject* window, QEvent* event)
{
    // QObject::event is public; the call still reaches the window's override.
    return window->event(event);
}

struct WindowEntry {
    CMsgHook* newest = nullptr;
    QMetaObject::Connection destroyed;
};

/// Window -> newest hook. An entry exists exactly while a hook is attached.
std::unordered_map<const QObject*, WindowEntry>& HookMap()
{
    static std::unordered_map<const QObject*, WindowEntry> map;
    return map;
}

} // namespace

/// The one event filter every hooked window carries: it sends the window's
/// events into its chain of hooks.
class CMsgHookDispatcher : public QObject {
public:
    static CMsgHookDispatcher* Instance()
    {
        static CMsgHookDispatcher dispatcher;
        return &dispatcher;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto it = HookMap().find(watched);
        if (it == HookMap().end())
            return false;
        const CurrentEvent saved = s_current;
        s_current = {watched, event};
        it->second.newest->WindowProc(event);
        s_current = saved;
        // The chain has delivered the event to the window itself or consumed it.
        return true;
    }
};

CMsgHook::~CMsgHook()
{
    if (m_pWindow)
        Unhook(false);
}

bool CMsgHook::Hook(QObject* window)
{
    if (m_pWindow)
        Unhook(false);
    if (!window)
        return true;

    auto& map = HookMap();
    auto it = map.find(window);
    if (it != map.end()) {
        m_pNext = it->second.newest;
        m_pfnPrevious = m_pNext->m_pfnPrevious;
        it->second.newest = this;
    } else {
        m_pNext = nullptr;
        m_pfnPrevious = &CallWindowEvent;
        WindowEntry entry;
        entry.newest = this;
        entry.destroyed = QObject::connect(window, &QObject::destroyed, CMsgHookDispatcher::Instance(),
                                           [window] { DetachAll(window); });
        map.emplace(window, entry);
        window->installEventFilter(CMsgHookDispatcher::Instance());
    }
    m_pWindow = window;
    return true;
}

void CMsgHook::Unhook(bool bWindowDying)
{
    auto& map = HookMap();
    auto it = map.find(m_pWindow);
    if (it != map.end()) {
        if (it->second.newest == this) {
            if (m_pNext) {
                it->second.newest = m_pNext;
            } else {
                QObject::disconnect(it->second.destroyed);
                map.erase(it);
                // A dying window drops its filters itself.
                if (!bWindowDying)
                    m_pWindow->removeEventFilter(CMsgHookDispatcher::Instance());
            }
        } else {
            CMsgHook* before = it->second.newest;
            while (before && before->m_pNext != this)
                before = before->m_pNext;
            if (before)
                before->m_pNext = m_pNext;
        }
    }
    m_pWindow = nullptr;
    m_pfnPrevious = nullptr;
    m_pNext = nullptr;
}

void CMsgHook::DetachAll(QObject* window)
{
    auto& map = HookMap();
    for (auto it = map.find(window); it != map.end(); it = map.find(window))
        it->second.newest->Unhook(true);
}

bool CMsgHook::WindowProc(QEvent* event)
{
    if (!m_pfnPrevious)
        return false;
    if (m_pNext)
        return m_pNext->WindowProc(event);
    return m_pfnPrevious(m_pWindow, event);
}

bool CMsgHook::Default()
{
    if (!m_pWindow || s_current.window != m_pWindow || !s_current.event)
        return false;
    return CMsgHook::WindowProc(s_current.event);
}

CMsgHook* CMsgHook::FindHook(const QObject* window)
{
    auto it = HookMap().find(window);
    return it == HookMap().end() ? nullptr : it->second.newest;
}
