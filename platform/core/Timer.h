#pragma once
// The timer the windows and sessions use: a period (1000 ms until set) and one handler,
// ticking while enabled. It is created disabled, so that nothing ticks before its owner has
// set it up and says so.
//
// Contract the cycles rely on:
//  - enabling a disabled timer, or changing the interval of an enabled one, starts a fresh
//    period from the clock's logical now: inside a tick the time that tick was due, so a
//    handler that hands over to another timer does not add its own lateness to the next
//    phase; anywhere else the real time (Clock.h, TimerQueue.h);
//  - setting the state or interval it already has changes nothing, so a running period
//    goes on;
//  - when the clock refuses the timer, the setter raises OutOfResources "Not enough timers
//    available"; the new state or interval is kept all the same, and no tick comes.
// Ticks run inside the handler guard.

#include "platform/core/Clock.h"

#include <functional>

namespace platform {

class Timer {
public:
    explicit Timer(Clock &clock, std::function<void()> onTimer = {});
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int interval() const { return m_interval; }
    void setInterval(int ms);
    void setOnTimer(std::function<void()> onTimer);

    // True while the clock really delivers ticks.
    bool running() const { return m_id != 0; }

private:
    void update();

    Clock &m_clock;
    std::function<void()> m_onTimer;
    bool m_enabled = false;
    int m_interval = 1000;
    Clock::TimerId m_id = 0;
};

} // namespace platform
