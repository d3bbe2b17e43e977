#include "platform/core/QtClock.h"

#include <QSocketNotifier>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

namespace {

qint64 monotonicNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

QtClock::QtClock(HandOver rule) : m_originNs(monotonicNs())
{
    m_queue.setHandOver(rule);
    m_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { runDueTicks(); });
    m_queue.setOnScheduleChanged([this] { arm(); });
}

QtClock::~QtClock()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 QtClock::nowMs() const { return (monotonicNs() - m_originNs) / 1000000; }

Clock::TimerId QtClock::startTimer(int intervalMs, std::function<void()> tick)
{
    if (m_fd < 0)
        return 0;
    return m_queue.start(nowMs(), intervalMs, std::move(tick));
}

void QtClock::stopTimer(TimerId id) { m_queue.stop(id); }

void QtClock::runDueTicks()
{
    // Only empties the descriptor; which ticks are due is the queue's business. Setting a
    // new deadline clears a pending expiry, so a wake-up for a stopped timer finds nothing.
    std::uint64_t expirations;
    if (::read(m_fd, &expirations, sizeof expirations) == sizeof expirations)
        m_armedAt = -1; // an expired deadline disarms the descriptor
    // Only what was due when the wake-up came: a handler slower than its interval must not
    // keep the event loop from painting. Whatever falls due meanwhile wakes it again at once.
    const qint64 wokenAt = nowMs();
    for (;;) {
        const std::optional<qint64> fire = m_queue.nextFireTime();
        if (!fire || *fire > wokenAt)
            break;
        m_queue.runNext(nowMs());
    }
    arm();
}

void QtClock::arm()
{
    const std::optional<qint64> fire = m_queue.nextFireTime();
    const qint64 at = fire ? *fire : -1;
    if (at == m_armedAt)
        return;
    itimerspec spec{};
    if (fire) {
        // The deadline itself, not a delay from now: a late wake-up does not move it.
        const qint64 ns = m_originNs + at * 1000000;
        spec.it_value.tv_sec = ns / 1000000000;
        spec.it_value.tv_nsec = ns % 1000000000;
    }
    // Neither call can fail on a descriptor of our own with a valid time.
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr);
    m_armedAt = at;
}

} // namespace platform
