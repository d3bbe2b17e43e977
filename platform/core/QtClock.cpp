#include "platform/core/QtClock.h"

#include <QTimer>

namespace platform {

QtClock::QtClock() { m_elapsed.start(); }
QtClock::~QtClock() = default;

qint64 QtClock::nowMs() const { return m_elapsed.elapsed(); }

Clock::TimerId QtClock::startTimer(int intervalMs, std::function<void()> tick)
{
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    QObject::connect(timer.get(), &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    timer->start();
    if (!timer->isActive())
        return 0;
    const TimerId id = m_nextId++;
    m_timers.emplace(id, std::move(timer));
    return id;
}

void QtClock::stopTimer(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    // A handler may stop its own timer while Qt is still inside its timeout signal.
    it->second->stop();
    it->second.release()->deleteLater();
    m_timers.erase(it);
}

} // namespace platform
