// The requests that hold off sleep and the screen saver, against recording services on a
// private bus: which service is asked, with what, and that the one request is given back
// with what that service returned.

#include "platform/core/VirtualClock.h"
#include "platform/desktop/BusInhibitor.h"
#include "platform/desktop/ScreenInhibitor.h"
#include "tests/platform/desktop/PrivateBus.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using platform::desktop::BusInhibitor;
using testing_support::RecordingServices;

namespace {

class Inhibitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::privateBusesRunning())
            GTEST_SKIP() << testing_support::privateBusProblem().toStdString();
    }
};

struct Way {
    const char *name;
    QStringList roles;
    bool systemBus;
    // The request's line, with one group for what gives it back; the release's line, with
    // \1 for that group.
    const char *request;
    const char *release;
};

// Asks for the request, gives it back, and checks both lines.
void expectRequestAndRelease(const std::vector<platform::desktop::InhibitWay> &ways, const Way &row)
{
    SCOPED_TRACE(row.name);
    RecordingServices services(row.roles, row.systemBus);
    ASSERT_TRUE(services.ready());
    BusInhibitor inhibitor(ways);
    inhibitor.setInhibited(true);
    const QStringList asked = services.lines(1);
    ASSERT_EQ(asked.size(), 1);
    const QRegularExpressionMatch match = QRegularExpression(QString::fromLatin1(row.request)).match(asked[0]);
    ASSERT_TRUE(match.hasMatch()) << asked[0].toStdString();
    inhibitor.setInhibited(false);
    const QStringList all = services.lines(2);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1], QString::fromLatin1(row.release).replace(QLatin1String("\\1"), match.captured(1)));
}

} // namespace

// While music plays: the portal's suspend flag where the portal runs, else PowerManagement,
// else logind's idle inhibitor on the system bus.
TEST_F(Inhibitor, SleepAsksTheFirstServiceThere)
{
    // clang-format off
    const Way rows[] = {
        {"portal", {"portal"}, false, "^Inhibit portal flags=4 reason=Playing music -> (\\S+)$", "Close \\1"},
        {"portal before power", {"portal", "power"}, false, "^Inhibit portal flags=4 reason=Playing music -> (\\S+)$", "Close \\1"},
        {"power", {"power"}, false, "^Inhibit power Mirvane\\|Playing music -> (\\d+)$", "UnInhibit power \\1"},
        {"logind", {"logind"}, true, "^Inhibit logind idle Mirvane\\|Playing music block()$", "Released logind"},
    };
    // clang-format on
    for (const Way &row : rows)
        expectRequestAndRelease(platform::desktop::sleepWays(), row);
}

// While a mode runs: the ScreenSaver service of whichever desktop is on the bus, else the
// portal's idle flag.
TEST_F(Inhibitor, ScreenSaverAsksTheDesktopsService)
{
    const QString reason = QStringLiteral("A relaxation session is running");
    // clang-format off
    const Way rows[] = {
        {"freedesktop", {"org.freedesktop.ScreenSaver:/org/freedesktop/ScreenSaver"}, false,
         "^Inhibit org.freedesktop.ScreenSaver Mirvane\\|A relaxation session is running -> (\\d+)$", "UnInhibit org.freedesktop.ScreenSaver \\1"},
        {"xfce", {"org.xfce.ScreenSaver:/org/xfce/ScreenSaver", "portal"}, false,
         "^Inhibit org.xfce.ScreenSaver Mirvane\\|A relaxation session is running -> (\\d+)$", "UnInhibit org.xfce.ScreenSaver \\1"},
        {"mate", {"org.mate.ScreenSaver:/org/mate/ScreenSaver"}, false,
         "^Inhibit org.mate.ScreenSaver Mirvane\\|A relaxation session is running -> (\\d+)$", "UnInhibit org.mate.ScreenSaver \\1"},
        {"cinnamon", {"org.cinnamon.ScreenSaver:/org/cinnamon/ScreenSaver"}, false,
         "^Inhibit org.cinnamon.ScreenSaver Mirvane\\|A relaxation session is running -> (\\d+)$", "UnInhibit org.cinnamon.ScreenSaver \\1"},
        {"portal", {"portal"}, false, "^Inhibit portal flags=8 reason=A relaxation session is running -> (\\S+)$", "Close \\1"},
    };
    // clang-format on
    for (const Way &row : rows)
        expectRequestAndRelease(platform::desktop::screenSaverWays(), row);
}

// One request at most: asking again keeps it, a release asked for before the answer came
// gives it back as it comes, and the end of the object gives it back too.
TEST_F(Inhibitor, HoldsOneRequestAtMost)
{
    RecordingServices services({QStringLiteral("portal")});
    ASSERT_TRUE(services.ready());
    {
        BusInhibitor inhibitor(platform::desktop::sleepWays());
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(false); // before the answer
        services.lines(2);
        inhibitor.setInhibited(true);
        // gone before the answer
    }
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/r%1");
    const QString asked = QStringLiteral("Inhibit portal flags=4 reason=Playing music -> ");
    EXPECT_EQ(services.lines(4), (QStringList{asked + request.arg(1), "Close " + request.arg(1), asked + request.arg(2),
                                              "Close " + request.arg(2)}));
}

// With no service to ask, nothing fails and nothing is held.
TEST_F(Inhibitor, NoServiceIsNoError)
{
    BusInhibitor inhibitor(platform::desktop::screenSaverWays());
    inhibitor.setInhibited(true);
    QTest::qWait(300); // the bus answers the portal's question with an error
    inhibitor.setInhibited(false);
    RecordingServices services({QStringLiteral("org.freedesktop.ScreenSaver:/org/freedesktop/ScreenSaver")});
    ASSERT_TRUE(services.ready());
    inhibitor.setInhibited(true);
    EXPECT_EQ(services.lines(1).size(), 1) << "a service that came later is asked";
}

// xscreensaver counts only the input devices: it is told at a mode's start and then every
// period while the request is held, never after, and once per request however often a mode
// starts over a running one. A refused timer costs the repeats, not the mode.
TEST_F(Inhibitor, XScreenSaverToldWhileHeld)
{
    platform::VirtualClock clock;
    int told = 0;
    platform::desktop::ScreenInhibitor inhibitor(clock, [&told] { ++told; });
    constexpr int kPeriod = platform::desktop::ScreenInhibitor::kXScreenSaverPeriodMs;
    EXPECT_LT(kPeriod, 60000) << "xscreensaver's shortest idle time is a minute";

    inhibitor.setInhibited(true);
    EXPECT_EQ(told, 1);
    clock.advance(kPeriod / 2);
    inhibitor.setInhibited(true); // a second mode: the period goes on
    clock.advance(kPeriod / 2 - 1);
    EXPECT_EQ(told, 1);
    clock.advance(1);
    EXPECT_EQ(told, 2);
    clock.advance(2 * kPeriod);
    EXPECT_EQ(told, 4);
    inhibitor.setInhibited(false);
    clock.advance(5 * kPeriod);
    EXPECT_EQ(told, 4);
    EXPECT_EQ(clock.activeTimers(), 0);

    clock.refuseStarts(1);
    EXPECT_NO_THROW(inhibitor.setInhibited(true));
    EXPECT_EQ(told, 5);
    clock.advance(2 * kPeriod);
    EXPECT_EQ(told, 5);
    inhibitor.setInhibited(false);
}
