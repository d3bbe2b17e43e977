#include "platform/core/VirtualClock.h"

#include <algorithm>

namespace platform {

Clock::TimerId VirtualClock::startTimer(int intervalMs, std::function<void()> tick)
{
    if (m_refusals > 0) {
        --m_refusals;
        return 0;
    }
    const TimerId id = m_nextId++;
    m_timers[id] = Entry{std::max(1, intervalMs), m_now + std::max(1, intervalMs), std::move(tick)};
    return id;
}

void VirtualClock::stopTimer(TimerId id) { m_timers.erase(id); }

void VirtualClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    for (;;) {
        // Ids grow with start order, so the first of equal due times is the oldest timer.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->second.due <= target && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        if (next == m_timers.end())
            break;
        m_now = next->second.due;
        next->second.due += next->second.interval;
        auto tick = next->second.tick; // the handler may stop (erase) this very timer
        tick();
    }
    m_now = target;
}

} // namespace platform
