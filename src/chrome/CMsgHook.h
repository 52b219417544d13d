#ifndef TERSIVA_CHROME_CMSGHOOK_H
#define TERSIVA_CHROME_CMSGHOOK_H

class QEvent;
class QObject;

/// Sees the events of one window before the window does. Several hooks can
/// be attached to the same window; they form a chain, newest first, and each
/// hands on what it does not consume to the next one, the oldest to the
/// window's own event handling.
///
/// A derived hook overrides WindowProc. To let the window have the event it
/// calls CMsgHook::WindowProc or Default(); it may do that in the middle of
/// its handling and then do more (paint over what the window painted).
/// Returning without handing on consumes the event.
///
/// Events that reach the window through the chain are delivered by calling
/// the window's event() directly, so event filters installed on the window
/// before its first hook do not see them.
///
/// When the window is destroyed every hook of it is detached (newest first)
/// while the window's own destruction goes on as usual.
class CMsgHook {
public:
    /// How a window's own handling is reached at the end of a chain.
    using WindowProcedure = bool (*)(QObject* window, QEvent* event);

    CMsgHook() = default;
    /// Detaches the hook if it is still attached.
    virtual ~CMsgHook();

    CMsgHook(const CMsgHook&) = delete;
    CMsgHook& operator=(const CMsgHook&) = delete;

    /// With a window: attaches this hook as the window's newest (a hook that
    /// is attached elsewhere is detached first). With nullptr: detaches it.
    /// Always returns true.
    bool Hook(QObject* window);

    /// Handles one event of the hooked window; the result is what the
    /// window's event() answers. This base version hands the event on: to the
    /// next hook, or to the window itself; not attached, it answers false.
    virtual bool WindowProc(QEvent* event);

    /// Hands the event being handled right now on, as CMsgHook::WindowProc
    /// does. False when called outside the handling of this window's event.
    bool Default();

    bool IsHooked() const { return m_pWindow != nullptr; }
    QObject* GetHookedWindow() const { return m_pWindow; }
    /// The hook attached to the same window before this one, or nullptr.
    CMsgHook* GetNextHook() const { return m_pNext; }

    /// The newest hook of `window`, or nullptr when it has none.
    static CMsgHook* FindHook(const QObject* window);

private:
    void Unhook(bool bWindowDying);
    static void DetachAll(QObject* window);
    friend class CMsgHookDispatcher;

    QObject* m_pWindow = nullptr;
    WindowProcedure m_pfnPrevious = nullptr;
    CMsgHook* m_pNext = nullptr;
};

#endif
