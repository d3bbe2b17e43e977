#pragma once
#include "platform/core/Clock.h"
#include "platform/core/TimerQueue.h"

namespace platform {

// A clock that only moves when a test advances it. Ticks run in the order of their fire
// times (ties in the order the timers were started), by default each at its exact time, so
// a whole timed cycle is deterministic. A handler may start and stop timers while it runs.
// The real clock's lateness can be played: a fixed delay of every tick, and handlers that
// take time.
class VirtualClock final : public Clock {
public:
    qint64 nowMs() const override { return m_now; }
    TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override;

    // Moves time forward by ms, running every tick that falls due on the way; a handler that
    // spends time can leave the clock beyond that.
    void advance(qint64 ms);

    // Every tick runs ms after its fire time, as a busy event loop delivers it.
    void setTickLatency(qint64 ms) { m_latency = ms; }
    // Called from a handler: it takes ms to run. No other tick runs meanwhile.
    void spend(qint64 ms) { m_now += ms; }

    // The hand-over rule of TimerQueue; the default is HandOver::FromDueTime.
    void setHandOver(HandOver rule) { m_queue.setHandOver(rule); }

    // The next `count` startTimer calls are refused, as a platform out of timers would.
    void refuseStarts(int count) { m_refusals = count; }

    int activeTimers() const { return m_queue.size(); }

private:
    qint64 m_now = 0;
    qint64 m_latency = 0;
    int m_refusals = 0;
    TimerQueue m_queue;
};

} // namespace platform
