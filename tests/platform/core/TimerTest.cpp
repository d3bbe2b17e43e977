#include "platform/core/Timer.h"
#include "platform/core/Error.h"
#include "platform/core/VirtualClock.h"

#include <gtest/gtest.h>
#include <vector>

using platform::Timer;
using platform::VirtualClock;

namespace {

struct TickLog {
    VirtualClock clock;
    std::vector<qint64> ticks;
    std::function<void()> record()
    {
        return [this] { ticks.push_back(clock.nowMs()); };
    }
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

namespace {

// Two timers of one interval that hand over to each other the way the flicker does: each
// tick enables the partner and disables its own timer. Every tick's real time is noted.
struct HandOverPair {
    explicit HandOverPair(VirtualClock &c, int interval) : clock(c), a(c), b(c)
    {
        a.setInterval(interval);
        b.setInterval(interval);
        a.setOnTimer([this] { phase(b, a); });
        b.setOnTimer([this] { phase(a, b); });
    }
    void phase(Timer &next, Timer &self)
    {
        ticks.push_back(clock.nowMs());
        if (work)
            work(int(ticks.size()));
        next.setEnabled(true);
        self.setEnabled(false);
    }
    VirtualClock &clock;
    Timer a, b;
    std::vector<qint64> ticks;
    std::function<void(int tick)> work; // what the n-th tick does before it hands over
};

} // namespace

// Inside a tick the partner's period counts from the time the tick was due, so a late
// event loop does not slow the cycle down: 1000 phases of 60 ms, each tick delivered 3 ms
// late, still end at 60 s. HandOver::FromRealTime, counting from the real time, adds the 3 ms to
// every phase.
TEST(LogicalNow, HandOverKeepsTheRateWhenTicksRunLate)
{
    struct Case {
        platform::HandOver rule;
        qint64 phase; // what each phase lasts, tick to tick
    };
    for (const Case c : {Case{platform::HandOver::FromDueTime, 60}, Case{platform::HandOver::FromRealTime, 63}}) {
        VirtualClock clock;
        clock.setHandOver(c.rule);
        clock.setTickLatency(3);
        HandOverPair pair(clock, 60);
        pair.a.setEnabled(true); // outside a tick: from the real time, 0
        clock.advance(1000 * c.phase + 3);
        ASSERT_EQ(pair.ticks.size(), 1000u) << int(c.rule);
        for (size_t i = 0; i < pair.ticks.size(); ++i)
            ASSERT_EQ(pair.ticks[i], qint64(i + 1) * c.phase + (c.rule == platform::HandOver::FromDueTime ? 3 : 0))
                << "rule " << int(c.rule) << " tick " << i;
    }
}

// A tick that comes later than a few milliseconds but within one interval is made up over
// the following phases, never more than TimerQueue::kMaxCatchUpMs a phase, so no phase is cut
// short to a flash; the cycle then runs on its old schedule again.
TEST(LogicalNow, LatenessIsMadeUpAFewMillisecondsAPhase)
{
    VirtualClock clock;
    HandOverPair pair(clock, 60);
    pair.work = [&](int tick) {
        if (tick == 2)
            clock.spend(50); // the handler of the tick due at 120 hands over at 170
    };
    pair.a.setEnabled(true);
    clock.advance(60 * 60);
    const qint64 shortest = 60 - platform::TimerQueue::kMaxCatchUpMs;
    for (size_t i = 1; i < pair.ticks.size(); ++i)
        EXPECT_GE(pair.ticks[i] - pair.ticks[i - 1], shortest) << "phase " << i;
    EXPECT_EQ(pair.ticks[2], 170 + shortest);
    // 46 ms behind after the slow phase, 4 ms made up per phase: on time from the 15th tick.
    ASSERT_GE(pair.ticks.size(), 40u);
    EXPECT_EQ(pair.ticks[13], 14 * 60 + 2);
    for (size_t i = 14; i < pair.ticks.size(); ++i)
        EXPECT_EQ(pair.ticks[i], qint64(i + 1) * 60) << "tick " << i;
}

// After a stall longer than one interval a timer starts over from the real time: a hand-over
// gives the next phase its whole length, and a periodic timer ticks once for all the periods
// it missed, never in a burst.
TEST(LogicalNow, AfterAStallThePeriodStartsFromTheRealTime)
{
    VirtualClock clock;
    HandOverPair pair(clock, 60);
    pair.work = [&](int tick) {
        if (tick == 2)
            clock.spend(100); // the tick due at 120 hands over at 220
    };
    pair.a.setEnabled(true);
    clock.advance(400);
    EXPECT_EQ(pair.ticks, (std::vector<qint64>{60, 120, 280, 340, 400}));

    TickLog log;
    Timer periodic(log.clock, log.record());
    Timer stall(log.clock, [&] { log.clock.spend(300); });
    periodic.setInterval(100);
    stall.setInterval(250);
    periodic.setEnabled(true);
    stall.setEnabled(true);
    log.clock.advance(300); // the stall runs at 250 and ends at 550
    stall.setEnabled(false);
    log.clock.advance(200);
    EXPECT_EQ(log.ticks, (std::vector<qint64>{100, 200, 550, 650, 750}));
}

// A tick that runs inside another tick (a modal box's loop) has its own logical now; when
// it returns, the interrupted handler's timers still count from that handler's due time.
TEST(LogicalNow, NestedTickLeavesTheOuterLogicalNow)
{
    VirtualClock clock;
    std::vector<std::pair<char, qint64>> order;
    Timer outer(clock), inner(clock), fromOuter(clock), fromInner(clock);
    outer.setInterval(100);
    inner.setInterval(101);
    fromOuter.setInterval(200);
    fromInner.setInterval(50);
    auto once = [&](char name, Timer &t) {
        return [&, name] {
            order.push_back({name, clock.nowMs()});
            t.setEnabled(false);
        };
    };
    fromOuter.setOnTimer(once('o', fromOuter));
    fromInner.setOnTimer(once('i', fromInner));
    inner.setOnTimer([&] {
        fromInner.setEnabled(true); // from 101
        inner.setEnabled(false);
    });
    outer.setOnTimer([&] {
        outer.setEnabled(false);
        clock.advance(2);           // a modal loop from 100 to 102 runs the tick due at 101
        fromOuter.setEnabled(true); // still from 100, neither 101 nor 102
    });
    outer.setEnabled(true);
    inner.setEnabled(true);
    clock.advance(400);
    const std::vector<std::pair<char, qint64>> expected{{'i', 151}, {'o', 300}};
    EXPECT_EQ(order, expected);
}
