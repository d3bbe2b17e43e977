#include "platform/core/TimerQueue.h"

#include <algorithm>

namespace platform {

namespace {

// Restores the logical now of an enclosing tick (or none) when a tick ends, however it ends.
class TickScope {
public:
    TickScope(std::optional<qint64> &slot, qint64 due) : m_slot(slot), m_outer(slot) { m_slot = due; }
    ~TickScope() { m_slot = m_outer; }
    TickScope(const TickScope &) = delete;
    TickScope &operator=(const TickScope &) = delete;

private:
    std::optional<qint64> &m_slot;
    std::optional<qint64> m_outer;
};

} // namespace

TimerQueue::TimerQueue()
{
    // A program runs a handful of timers; with room for them reserved, starting and
    // stopping them in every phase change never allocates.
    m_entries.reserve(16);
}

void TimerQueue::schedule(Entry &e, qint64 from, qint64 realNow) const
{
    if (m_handOver == HandOver::FromRealTime || realNow - from > e.interval)
        from = realNow;
    e.due = from + e.interval;
    e.fireAt = std::max(e.due, realNow + e.interval - kMaxCatchUpMs);
}

Clock::TimerId TimerQueue::start(qint64 realNow, int intervalMs, std::function<void()> tick)
{
    const Clock::TimerId id = m_nextId++;
    Entry e{id, std::max(1, intervalMs), 0, 0, std::move(tick)};
    schedule(e, m_tickDue.value_or(realNow), realNow);
    m_entries.push_back(std::move(e));
    changed();
    return id;
}

void TimerQueue::stop(Clock::TimerId id)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
    if (it == m_entries.end())
        return;
    m_entries.erase(it);
    changed();
}

std::optional<qint64> TimerQueue::nextFireTime() const
{
    std::optional<qint64> next;
    for (const Entry &e : m_entries)
        if (!next || e.fireAt < *next)
            next = e.fireAt;
    return next;
}

void TimerQueue::runNext(qint64 realNow)
{
    auto next = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (next == m_entries.end() || it->fireAt < next->fireAt)
            next = it;
    if (next == m_entries.end() || next->fireAt > realNow)
        return;
    const qint64 due = next->due;
    schedule(*next, due, realNow);
    // A copy, because the tick may stop its own timer and so destroy the stored one; the
    // timers' own ticks are small enough to be copied without allocating.
    const std::function<void()> tick = next->tick;
    changed();
    TickScope scope(m_tickDue, due);
    tick();
}

void TimerQueue::changed()
{
    if (m_changed)
        m_changed();
}

} // namespace platform
