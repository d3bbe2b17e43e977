#pragma once
#include "platform/core/Clock.h"
#include "platform/core/TimerQueue.h"

#include <memory>

class QSocketNotifier;

namespace platform {

// The real clock: every timer's next tick is an absolute deadline on the monotonic clock,
// and one timer file descriptor, watched by the Qt event loop, wakes the program at the
// earliest of them. A tick therefore comes at its deadline however late the ticks before it
// ran, and nothing is allocated when timers start and stop. Without a timer descriptor
// (the process is out of file descriptors) every timer is refused.
class QtClock final : public Clock {
public:
    explicit QtClock(HandOver rule = HandOver::FromDueTime);
    ~QtClock() override;
    qint64 nowMs() const override;
    TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override;

    // Which rule times a period started inside a tick; FromRealTime is there for the flicker
    // benchmark, which measures the drift it would add.
    void setHandOver(HandOver rule) { m_queue.setHandOver(rule); }

private:
    void runDueTicks();
    void arm();

    int m_fd = -1;
    qint64 m_originNs = 0;
    qint64 m_armedAt = -1; // the fire time the descriptor is set to, -1 when disarmed
    std::unique_ptr<QSocketNotifier> m_notifier;
    TimerQueue m_queue;
};

} // namespace platform
