#pragma once
#include "platform/core/Clock.h"

#include <QElapsedTimer>
#include <map>
#include <memory>

class QTimer;

namespace platform {

// The real clock: Qt precise timers. Qt re-arms a precise timer from its due time, not from
// when the handler ran, so a chain of ticks does not drift by the handler's latency.
class QtClock final : public Clock {
public:
    QtClock();
    ~QtClock() override;
    qint64 nowMs() const override;
    TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override;

private:
    QElapsedTimer m_elapsed;
    std::map<TimerId, std::unique_ptr<QTimer>> m_timers;
    TimerId m_nextId = 1;
};

} // namespace platform
