/*
 * Checks how CMsgHook chains event hooks on one QObject. Each Hook(window) call puts a hook at the
 * front of that window's chain, so FindHook returns the newest hook and GetNextHook leads to older
 * ones. An event sent to the window reaches the newest hook first. Each hook then consumes it, or
 * hands it on through the base WindowProc or Default, and the chain ends at the window's own
 * event(). The later tests check that the chain stays linked after Hook(nullptr), after the window
 * is destroyed, after a hook moves to another window and after a hook's destructor runs.
 */
#include "chrome/CMsgHook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Only this event type is logged by the hooks and the window, so any other event Qt delivers
// passes through without touching the log.
const QEvent::Type kProbe = static_cast<QEvent::Type>(QEvent::User + 17);

using Log = std::vector<std::string>;

// Logs "window" when the probe reaches its own event(), which marks the end of the chain, and
// reports the probe as handled.
class RecordingWindow : public QObject {
public:
    explicit RecordingWindow(Log* log) : m_log(log) {}
    bool event(QEvent* event) override
    {
        if (event->type() == kProbe) {
            m_log->push_back("window");
            return true;
        }
        return QObject::event(event);
    }

private:
    Log* m_log;
};

class RecordingHook : public CMsgHook {
public:
    // HandOn passes the event to the next hook through the base WindowProc, Consume returns true
    // so nothing older sees it, and HandOnThenMore calls Default() in the middle of the handler
    // and logs again once that call returns.
    enum Mode { HandOn, Consume, HandOnThenMore };
    RecordingHook(std::string name, Log* log, Mode mode = HandOn) : m_name(std::move(name)), m_log(log), m_mode(mode) {}

    bool WindowProc(QEvent* event) override
    {
        // Non-probe events go straight to the base class so they never appear in the log.
        if (event->type() != kProbe)
            return CMsgHook::WindowProc(event);
        m_log->push_back(m_name);
        switch (m_mode) {
        case HandOn:
            return CMsgHook::WindowProc(event);
        case Consume:
            return true;
        case HandOnThenMore: {
            const bool result = Default();
            m_log->push_back(m_name + " after");
            return result;
        }
        }
        // Reached only if m_mode holds a value outside Mode.
        return false;
    }

private:
    std::string m_name;
    Log* m_log;
    Mode m_mode;
};

// Clears the shared log and sends one probe synchronously, so the returned copy is exactly the
// order in which the hooks and the window saw it.
Log Probe(QObject* window, Log* log)
{
    log->clear();
    QEvent event(kProbe);
    QCoreApplication::sendEvent(window, &event);
    return *log;
}

TEST(CMsgHookTest, ChainSeesEventsNewestFirstAndHandsOnToTheWindow)
{
    Log log;
    RecordingWindow window(&log);
    RecordingHook older("older", &log);
    RecordingHook newer("newer", &log);
    EXPECT_TRUE(older.Hook(&window));
    EXPECT_TRUE(newer.Hook(&window));

    EXPECT_EQ(CMsgHook::FindHook(&window), &newer);
    EXPECT_EQ(newer.GetNextHook(), &older);
    // The newest hook runs first, then the older one, and the window sees the event last.
    EXPECT_EQ(Probe(&window, &log), (Log{"newer", "older", "window"}));
}

TEST(CMsgHookTest, ConsumingHookKeepsTheEventFromOlderHooksAndTheWindow)
{
    Log log;
    RecordingWindow window(&log);
    RecordingHook older("older", &log);
    RecordingHook newer("newer", &log, RecordingHook::Consume);
    older.Hook(&window);
    newer.Hook(&window);
    // Because the newer hook returns true, neither the older hook nor the window logs anything.
    EXPECT_EQ(Probe(&window, &log), (Log{"newer"}));
}

TEST(CMsgHookTest, DefaultHandsOnInTheMiddleOfAHandler)
{
    Log log;
    RecordingWindow window(&log);
    RecordingHook older("older", &log);
    RecordingHook newer("newer", &log, RecordingHook::HandOnThenMore);
    older.Hook(&window);
    newer.Hook(&window);
    // "newer after" comes last because Default() returns only after the older hook and the window
    // have both handled the event.
    EXPECT_EQ(Probe(&window, &log), (Log{"newer", "older", "window", "newer after"}));
    // Outside the handling of an event there is nothing to hand on.
    EXPECT_FALSE(newer.Default());
}

TEST(CMsgHookTest, DetachingKeepsTheRestOfTheChainWorking)
{
    struct Case {
        const char* name;
        bool detachOlder;
        bool detachNewer;
        const char* expectedEntry; // nullptr: no entry for the window
        Log expected;
    };
    // With two hooks on one window, detaching either one leaves the other as the entry with no
    // next hook, and detaching both leaves no entry, so the probe goes straight to the window.
    const Case cases[] = {
        {"older detached first", true, false, "newer", {"newer", "window"}},
        {"newer detached first", false, true, "older", {"older", "window"}},
        {"both detached", true, true, nullptr, {"window"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        RecordingWindow window(&log);
        RecordingHook older("older", &log);
        RecordingHook newer("newer", &log);
        older.Hook(&window);
        newer.Hook(&window);
        if (c.detachOlder)
            older.Hook(nullptr);
        if (c.detachNewer)
            newer.Hook(nullptr);

        CMsgHook* entry = CMsgHook::FindHook(&window);
        if (c.expectedEntry == nullptr)
            EXPECT_EQ(entry, nullptr);
        else
            EXPECT_EQ(entry, std::string(c.expectedEntry) == "newer" ? static_cast<CMsgHook*>(&newer) : &older);
        if (entry) {
            EXPECT_EQ(entry->GetNextHook(), nullptr);
        }
        EXPECT_EQ(older.IsHooked(), !c.detachOlder);
        EXPECT_EQ(newer.IsHooked(), !c.detachNewer);
        EXPECT_EQ(Probe(&window, &log), c.expected);
    }
}

TEST(CMsgHookTest, DetachingTheMiddleOfThreeLinksItsNeighbours)
{
    Log log;
    RecordingWindow window(&log);
    RecordingHook first("first", &log);
    RecordingHook second("second", &log);
    RecordingHook third("third", &log);
    first.Hook(&window);
    second.Hook(&window);
    third.Hook(&window);
    // Detaching the middle hook has to link its neighbours, so third's next hook becomes first.
    second.Hook(nullptr);
    EXPECT_EQ(third.GetNextHook(), &first);
    EXPECT_EQ(Probe(&window, &log), (Log{"third", "first", "window"}));
}

TEST(CMsgHookTest, DestroyedWindowDetachesEveryHookAndStillGoesAway)
{
    Log log;
    auto window = std::make_unique<RecordingWindow>(&log);
    // Kept as a number: the pointer itself must not be used once the window is gone.
    const auto address = reinterpret_cast<std::uintptr_t>(window.get());
    RecordingHook older("older", &log);
    RecordingHook newer("newer", &log);
    older.Hook(window.get());
    newer.Hook(window.get());
    bool destroyedSeen = false;
    // destroyedSeen checks that the hooks do not stop QObject::destroyed from being emitted.
    QObject::connect(window.get(), &QObject::destroyed, [&] { destroyedSeen = true; });

    // Deletes the window while both hooks are still attached to it.
    window.reset();

    EXPECT_TRUE(destroyedSeen);
    EXPECT_FALSE(older.IsHooked());
    EXPECT_FALSE(newer.IsHooked());
    EXPECT_EQ(older.GetHookedWindow(), nullptr);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
    // The address is only a lookup key here; nothing is read through it.
    EXPECT_EQ(CMsgHook::FindHook(reinterpret_cast<QObject*>(address)), nullptr);
#pragma GCC diagnostic pop
    // Detaching again after the window is gone must be harmless.
    newer.Hook(nullptr);
}

// Hooking to a second window first leaves the old one, and the end of the inner scope runs the
// hook's destructor, which must leave the second window as well.
TEST(CMsgHookTest, HookMovesToAnotherWindowAndLeavesWithItsDestructor)
{
    Log log;
    RecordingWindow first(&log);
    RecordingWindow second(&log);
    {
        RecordingHook hook("hook", &log);
        hook.Hook(&first);
        hook.Hook(&second);
        EXPECT_EQ(CMsgHook::FindHook(&first), nullptr);
        // The first window no longer routes the probe through the hook, so only "window" is
        // logged.
        EXPECT_EQ(Probe(&first, &log), (Log{"window"}));
        EXPECT_EQ(Probe(&second, &log), (Log{"hook", "window"}));
    }
    // After the destructor no hook is registered for the second window, so the probe reaches it
    // directly.
    EXPECT_EQ(CMsgHook::FindHook(&second), nullptr);
    EXPECT_EQ(Probe(&second, &log), (Log{"window"}));
}

TEST(CMsgHookTest, UnattachedHookAnswersFalse)
{
    Log log;
    RecordingHook hook("hook", &log);
    QEvent event(kProbe);
    // The qualified call skips RecordingHook's override, so this tests the base WindowProc of a
    // hook with no window, which answers false.
    EXPECT_FALSE(hook.CMsgHook::WindowProc(&event));
}

} // namespace
