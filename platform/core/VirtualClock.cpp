#include "platform/core/VirtualClock.h"

#include <algorithm>

namespace platform {

Clock::TimerId VirtualClock::startTimer(int intervalMs, std::function<void()> tick)
{
    if (m_refusals > 0) {
        --m_refusals;
        return 0;
    }
    return m_queue.start(m_now, intervalMs, std::move(tick));
}

void VirtualClock::stopTimer(TimerId id) { m_queue.stop(id); }

void VirtualClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    while (const std::optional<qint64> fire = m_queue.nextFireTime()) {
        // A tick whose time passed while a handler ran, runs as soon as that handler is done.
        const qint64 at = std::max(m_now, *fire + m_latency);
        if (at > target)
            break;
        m_now = at;
        m_queue.runNext(m_now);
    }
    m_now = std::max(m_now, target);
}

} // namespace platform
