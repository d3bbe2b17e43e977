/*
 * Keeps at most one repeating clock timer registered: the setters funnel into update(), which
 * drops the current registration and makes a new one if the settings allow.
 */
#include "platform/core/Timer.h"

#include "platform/core/Error.h"
#include "platform/core/Guard.h"

namespace platform {

Timer::Timer(Clock &clock, std::function<void()> onTimer) : m_clock(clock), m_onTimer(std::move(onTimer)) {}

Timer::~Timer()
{
    if (m_id)
        m_clock.stopTimer(m_id);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void Timer::setInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    update();
}

void Timer::setOnTimer(std::function<void()> onTimer)
{
    m_onTimer = std::move(onTimer);
    update();
}

void Timer::update()
{
    if (m_id) {
        m_clock.stopTimer(m_id);
        m_id = 0;
    }
    // An enabled timer without a positive interval or a handler just waits; the setter that
    // supplies the last missing piece starts it.
    if (!m_enabled || m_interval <= 0 || !m_onTimer)
        return;
    m_id = m_clock.startTimer(m_interval, [this] { guarded(m_onTimer); });
    if (!m_id)
        throw OutOfResources(QStringLiteral("Not enough timers available"));
}

} // namespace platform
