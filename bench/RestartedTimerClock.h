#pragma once
// The reference for the flicker benchmark: the plain way to time the phases, without absolute
// deadlines. Every timer start is a new precise QTimer whose interval runs from the moment of
// the call, so each handler's lateness is added to the next phase.

#include "platform/core/Clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <map>
#include <memory>

namespace bench {

class RestartedTimerClock final : public platform::Clock {
public:
    RestartedTimerClock() { m_elapsed.start(); }
    qint64 nowMs() const override { return m_elapsed.elapsed(); }
    TimerId startTimer(int intervalMs, std::function<void()> tick) override
    {
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(intervalMs);
        QObject::connect(timer.get(), &QTimer::timeout, [tick = std::move(tick)] { tick(); });
        timer->start();
        const TimerId id = m_nextId++;
        m_timers.emplace(id, std::move(timer));
        return id;
    }
    void stopTimer(TimerId id) override
    {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        it->second->stop();
        it->second.release()->deleteLater(); // it may be inside its own timeout signal
        m_timers.erase(it);
    }

private:
    QElapsedTimer m_elapsed;
    std::map<TimerId, std::unique_ptr<QTimer>> m_timers;
    TimerId m_nextId = 1;
};

} // namespace bench
