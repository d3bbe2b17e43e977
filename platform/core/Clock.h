#pragma once
// Time and periodic ticks for the timers (Timer.h), behind an interface so that tests run
// every timed cycle on a virtual clock instead of sleeping.

#include <QtGlobal>
#include <functional>

namespace platform {

class Clock {
public:
    using TimerId = int; // 0 is never a valid id

    virtual ~Clock() = default;

    // Milliseconds since some fixed point; only differences mean anything. Always the real
    // time, also while a tick runs.
    virtual qint64 nowMs() const = 0;

    // Calls tick every intervalMs until stopped, the first one period after the logical now:
    // while a tick of this clock runs, the time that tick was due; otherwise the real time
    // (TimerQueue.h has the whole rule). Returns 0 when the clock refuses a timer (the
    // desktop platform could run out of them).
    virtual TimerId startTimer(int intervalMs, std::function<void()> tick) = 0;

    // Stopping an unknown or already stopped id does nothing; a tick already due is dropped.
    virtual void stopTimer(TimerId id) = 0;
};

} // namespace platform
