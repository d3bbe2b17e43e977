#include "platform/core/Error.h"
#include "platform/core/Timer.h"
#include "platform/core/VirtualClock.h"

#include <gtest/gtest.h>
#include <vector>

using platform::Timer;
using platform::VirtualClock;

namespace {

struct TickLog {
    VirtualClock clock;
    std::vector<qint64> ticks;
    std::function<void()> record() { return [this] { ticks.push_back(clock.nowMs()); }; }
};

} // namespace

// A timer is created disabled and ticks every interval once enabled.
TEST(MessageTimer, TicksEveryIntervalWhileEnabled)
{
    TickLog log;
    Timer t(log.clock, log.record());
    t.setInterval(100);
    log.clock.advance(500);
    EXPECT_TRUE(log.ticks.empty());
    t.setEnabled(true);
    log.clock.advance(350);
    EXPECT_EQ(log.ticks, (std::vector<qint64>{600, 700, 800}));
    t.setEnabled(false);
    log.clock.advance(1000);
    EXPECT_EQ(log.ticks.size(), 3u);
}

// Changing the interval of a running timer starts a fresh period; setting the same one
// does not, and neither does enabling an enabled timer.
TEST(MessageTimer, FreshPeriodOnlyOnRealChange)
{
    TickLog log;
    Timer t(log.clock, log.record());
    t.setInterval(100);
    t.setEnabled(true);
    log.clock.advance(60);
    t.setInterval(100);
    t.setEnabled(true);
    log.clock.advance(40);
    EXPECT_EQ(log.ticks, (std::vector<qint64>{100}));

    log.clock.advance(30); // 130
    t.setInterval(50);
    log.clock.advance(60);
    EXPECT_EQ(log.ticks, (std::vector<qint64>{100, 180}));

    t.setEnabled(false);
    log.clock.advance(10); // 200
    t.setEnabled(true);
    log.clock.advance(50);
    EXPECT_EQ(log.ticks, (std::vector<qint64>{100, 180, 250}));
}

// A refused timer raises "Not enough timers available", keeps its new state and never ticks.
TEST(MessageTimer, RefusedTimerRaisesAndStaysSilent)
{
    TickLog log;
    Timer t(log.clock, log.record());
    t.setInterval(100);
    log.clock.refuseStarts(1);
    try {
        t.setEnabled(true);
        FAIL() << "no error raised";
    } catch (const platform::OutOfResources &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Not enough timers available"));
    }
    EXPECT_TRUE(t.enabled());
    EXPECT_FALSE(t.running());
    log.clock.advance(1000);
    EXPECT_TRUE(log.ticks.empty());
    t.setEnabled(true); // already enabled: nothing happens, still no timer
    EXPECT_FALSE(t.running());
    t.setInterval(200); // a real change asks again, and now gets one
    log.clock.advance(200);
    EXPECT_EQ(log.ticks, (std::vector<qint64>{1200}));
}

// Ticks due at the same moment fire in the order the timers started; a handler may hand
// over to another timer, which then starts its own period at that moment.
TEST(VirtualClock, OrderAndHandOver)
{
    VirtualClock clock;
    std::vector<std::pair<char, qint64>> order;
    Timer a(clock), b(clock);
    a.setInterval(50);
    b.setInterval(50);
    a.setOnTimer([&] {
        order.push_back({'a', clock.nowMs()});
        b.setEnabled(true);
        a.setEnabled(false);
    });
    b.setOnTimer([&] {
        order.push_back({'b', clock.nowMs()});
        a.setEnabled(true);
        b.setEnabled(false);
    });
    a.setEnabled(true);
    clock.advance(200);
    const std::vector<std::pair<char, qint64>> expected{{'a', 50}, {'b', 100}, {'a', 150}, {'b', 200}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(clock.activeTimers(), 1);
}
