#pragma once
// The deadlines of one clock's timers and the rule that times each period, shared by the
// real and the virtual clock so that the tests step the very rule the program runs.
//
// The logical now: while a tick runs, a timer started (enabled, re-timed) from it counts its
// first period from the time that tick was due, not from the moment the handler got to it.
// A flicker whose two timers hand over to each other therefore keeps its rate exactly over
// a whole session; every handler's lateness stays its own and is not added to the next
// phase. Outside a tick (a click, a show) the logical now is the real time, so what the user
// starts begins a fresh period at that moment.
//
// Two limits keep a late tick from being made up in a hurry:
//  - a period is never cut by more than kMaxCatchUpMs below its interval, measured from the
//    real time it was started; a lateness beyond that is made up over the following periods,
//    so two ticks of a cycle are never closer than the interval minus kMaxCatchUpMs;
//  - a schedule that has fallen behind by more than one whole interval is not made up at
//    all: the machine stalled (a modal box held the handler, the process was not scheduled)
//    and the period starts from the real time.

#include "platform/core/Clock.h"

#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Where the first period of a timer started inside a tick counts from.
enum class HandOver {
    FromDueTime,  // the logical now above: no drift
    FromRealTime, // the moment of the call, as a plain restarted interval timer does
};

class TimerQueue {
public:
    static constexpr qint64 kMaxCatchUpMs = 4;

    TimerQueue();

    HandOver handOver() const { return m_handOver; }
    void setHandOver(HandOver rule) { m_handOver = rule; }

    // Adds a timer that ticks every intervalMs, the first period counted from the logical
    // now. realNow is the clock's real time at the call.
    Clock::TimerId start(qint64 realNow, int intervalMs, std::function<void()> tick);
    // Unknown or stopped ids are ignored; a tick of it that is due but has not run is dropped.
    void stop(Clock::TimerId id);

    // The real time at which the next tick should run, if any timer is started.
    std::optional<qint64> nextFireTime() const;
    // Runs the tick with the earliest fire time (ties: the oldest timer first), after
    // scheduling that timer's next period; does nothing when no tick is due by realNow.
    // Ticks may start and stop timers, their own included, and may run nested ticks from a
    // modal loop.
    void runNext(qint64 realNow);

    int size() const { return int(m_entries.size()); }

    // Called after every change of the set of deadlines, before the tick of runNext runs:
    // a real clock re-arms its wake-up there, so that a tick that opens a modal box does
    // not hold up the others.
    void setOnScheduleChanged(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    struct Entry {
        Clock::TimerId id;
        int interval;
        qint64 due;    // where the period ends on the ideal schedule: the logical now of its tick
        qint64 fireAt; // when the tick is to run: due, or later when catching up is limited
        std::function<void()> tick;
    };

    // Schedules the period of `e` that begins at logical time `from`.
    void schedule(Entry &e, qint64 from, qint64 realNow) const;
    void changed();

    HandOver m_handOver = HandOver::FromDueTime;
    std::vector<Entry> m_entries; // in start order, so the oldest of equal fire times comes first
    Clock::TimerId m_nextId = 1;
    std::optional<qint64> m_tickDue; // the logical now while a tick runs
    std::function<void()> m_changed;
};

} // namespace platform
