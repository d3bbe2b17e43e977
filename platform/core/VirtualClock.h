#pragma once
#include "platform/core/Clock.h"

#include <map>

namespace platform {

// A clock that only moves when a test advances it. Ticks fire in the order of their due
// times (ties in the order the timers were started), each at its exact due time, so a
// whole timed cycle is deterministic. A handler may start and stop timers while it runs.
class VirtualClock final : public Clock {
public:
    qint64 nowMs() const override { return m_now; }
    TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override;

    // Moves time forward by ms, firing every tick that falls due on the way.
    void advance(qint64 ms);

    // The next `count` startTimer calls are refused, as a platform out of timers would.
    void refuseStarts(int count) { m_refusals = count; }

    int activeTimers() const { return int(m_timers.size()); }

private:
    struct Entry {
        int interval;
        qint64 due;
        std::function<void()> tick;
    };
    qint64 m_now = 0;
    int m_refusals = 0;
    TimerId m_nextId = 1;
    std::map<TimerId, Entry> m_timers;
};

} // namespace platform
