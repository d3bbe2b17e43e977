// The requests that hold off sleep and the screen saver, against recording services on a
// private bus: which service is asked, with what, that a refusal or a wait given up on goes
// to the next way at once, and that the services hold exactly the one grant the program
// knows of after each step, late grants given back.

#include "platform/core/VirtualClock.h"
#include "platform/desktop/BusInhibitor.h"
#include "platform/desktop/ScreenInhibitor.h"
#include "tests/platform/desktop/PrivateBus.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using platform::desktop::BusInhibitor;
using testing_support::RecordingServices;

constexpr int kWaitMs = BusInhibitor::kAnswerMs;

QT_BEGIN_NAMESPACE
// What a failed comparison shows.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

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

// Asks for the request, gives it back, and checks both lines and the holds after each.
void expectRequestAndRelease(const std::vector<platform::desktop::InhibitWay> &ways, const Way &row)
{
    SCOPED_TRACE(row.name);
    RecordingServices services(row.roles, row.systemBus);
    ASSERT_TRUE(services.ready());
    platform::VirtualClock clock; // never advanced: every way here answers
    BusInhibitor inhibitor(clock, ways);
    inhibitor.setInhibited(true);
    const QStringList asked = services.lines(1);
    ASSERT_EQ(asked.size(), 1);
    const QRegularExpressionMatch match = QRegularExpression(QString::fromLatin1(row.request)).match(asked[0]);
    ASSERT_TRUE(match.hasMatch()) << asked[0].toStdString();
    EXPECT_EQ(services.holds().size(), 1);
    inhibitor.setInhibited(false);
    const QStringList all = services.lines(2);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1], QString::fromLatin1(row.release).replace(QLatin1String("\\1"), match.captured(1)));
    EXPECT_EQ(services.holds(), QStringList());
}

// The request path at the end of a recorded "Inhibit portal... -> PATH" line.
QString requestOf(const QString &line) { return line.section(QLatin1Char(' '), -1); }

} // namespace

// While music plays: the portal's suspend flag where the portal runs, else PowerManagement,
// else logind's idle inhibitor on the system bus.
TEST_F(Inhibitor, SleepAsksTheFirstServiceThere)
{
    // clang-format off
    const Way rows[] = {
        {"portal", {"portal"}, false, "^Inhibit portal flags=4 reason=Playing music -> (\\S+)$", "Close \\1"},
        {"portal before power", {"portal", "power"}, false, "^Inhibit portal flags=4 reason=Playing music -> (\\S+)$", "Close \\1"},
        {"an older portal's own path", {"portal-old"}, false, "^Inhibit portal-old flags=4 reason=Playing music -> (\\S+)$", "Close \\1"},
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

// A portal that refuses (Response 2), or never answers within the wait, has its request
// closed and the next way asked at once; the one hold is the next way's.
TEST_F(Inhibitor, SleepGoesOnPastARefusingPortal)
{
    struct Row {
        const char *name;
        const char *portal;
        bool answers; // else the wait runs out
        QString next; // on the system bus for logind
        const char *asked;
        const char *held;
        const char *released;
    };
    // clang-format off
    const Row rows[] = {
        {"refused, power next", "portal-refuses", true, "power", "Inhibit power Mirvane|Playing music -> 41", "power:41", "UnInhibit power 41"},
        {"silent, power next", "portal-silent", false, "power", "Inhibit power Mirvane|Playing music -> 41", "power:41", "UnInhibit power 41"},
        {"refused, logind next", "portal-refuses", true, "logind", "Inhibit logind idle Mirvane|Playing music block", "logind:1", "Released logind"},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        RecordingServices portal({QString::fromLatin1(row.portal)});
        RecordingServices next({row.next}, row.next == QLatin1String("logind"));
        ASSERT_TRUE(portal.ready() && next.ready());
        platform::VirtualClock clock;
        BusInhibitor inhibitor(clock, platform::desktop::sleepWays());
        inhibitor.setInhibited(true);
        const QStringList asked = portal.lines(1); // the Close may be there already
        ASSERT_GE(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Inhibit %1 flags=4 ").arg(row.portal)))
            << asked[0].toStdString();
        if (!row.answers) {
            EXPECT_EQ(next.holds(), QStringList()) << "asked before the wait ran out";
            clock.advance(kWaitMs);
        }
        EXPECT_EQ(portal.lines(2), (QStringList{asked[0], "Close " + requestOf(asked[0])}));
        EXPECT_EQ(next.lines(1), QStringList{row.asked});
        EXPECT_EQ(portal.holds(), QStringList());
        EXPECT_EQ(next.holds(), QStringList{row.held});
        inhibitor.setInhibited(false);
        EXPECT_EQ(next.lines(2), (QStringList{row.asked, row.released}));
        EXPECT_EQ(next.holds(), QStringList());
    }
}

// A way that answers only after the wait ran out (a portal being started, a busy service):
// the next way holds, and the late grant is given back as it comes, so that one hold is
// kept at most, through a release, a second request and the object's end.
TEST_F(Inhibitor, LateGrantIsGivenBack)
{
    struct Row {
        const char *name;
        QString late;
        QString next;             // on the system bus for logind
        const char *releasedLate; // %1: the late way's request
        const char *nextHeld[2];  // the next way's hold at the first and the second request
    };
    // clang-format off
    const Row rows[] = {
        {"portal late, power next", "portal", "power", "Close %1", {"power:41", "power:42"}},
        {"power late, logind next", "power", "logind", "UnInhibit power %1", {"logind:1", "logind:2"}},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        RecordingServices late({QStringLiteral("--late"), row.late});
        RecordingServices next({row.next}, row.next == QLatin1String("logind"));
        ASSERT_TRUE(late.ready() && next.ready());
        platform::VirtualClock clock;
        int lateLines = 0;
        // Each request: the late way asked, the wait runs out, the next way holds; then the
        // late way answers and its grant is given back at once.
        const auto requestOnce = [&](BusInhibitor &inhibitor, int round) {
            inhibitor.setInhibited(true);
            const QStringList asked = late.lines(lateLines + 1);
            ASSERT_EQ(asked.size(), lateLines + 1);
            clock.advance(kWaitMs);
            ASSERT_EQ(next.lines(2 * round + 1).size(), 2 * round + 1) << "the next way asked";
            EXPECT_EQ(next.holds(), QStringList{row.nextHeld[round]});
            late.answer();
            const QString request = requestOf(asked.constLast());
            const QStringList all = late.lines(lateLines + 2);
            ASSERT_EQ(all.size(), lateLines + 2);
            EXPECT_EQ(all.constLast(), QString::fromLatin1(row.releasedLate).arg(request));
            lateLines += 2;
            EXPECT_EQ(late.holds(), QStringList());
            EXPECT_EQ(next.holds(), QStringList{row.nextHeld[round]});
        };
        {
            BusInhibitor inhibitor(clock, platform::desktop::sleepWays());
            requestOnce(inhibitor, 0);
            inhibitor.setInhibited(false);
            ASSERT_EQ(next.lines(2).size(), 2);
            EXPECT_EQ(next.holds(), QStringList());
            requestOnce(inhibitor, 1);
        }
        ASSERT_EQ(next.lines(4).size(), 4) << "the end of the object releases";
        EXPECT_EQ(next.holds(), QStringList());
        EXPECT_EQ(late.holds(), QStringList());
    }
}

// A question still out when the object goes is given back when its answer comes.
TEST_F(Inhibitor, AnswerAfterTheEndIsGivenBack)
{
    RecordingServices late({QStringLiteral("--late"), QStringLiteral("portal")});
    ASSERT_TRUE(late.ready());
    platform::VirtualClock clock;
    QString asked;
    {
        BusInhibitor inhibitor(clock, platform::desktop::sleepWays());
        inhibitor.setInhibited(true);
        ASSERT_EQ(late.lines(1).size(), 1);
        asked = late.lines(1).constFirst();
    }
    late.answer();
    EXPECT_EQ(late.lines(2), (QStringList{asked, "Close " + requestOf(asked)}));
    EXPECT_EQ(late.holds(), QStringList());
}

// One request at most: asking again keeps it, a release asked for before the answer came
// gives it back as it comes, and the end of the object gives it back too.
TEST_F(Inhibitor, HoldsOneRequestAtMost)
{
    RecordingServices services({QStringLiteral("portal")});
    ASSERT_TRUE(services.ready());
    platform::VirtualClock clock;
    {
        BusInhibitor inhibitor(clock, platform::desktop::sleepWays());
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(false); // before the answer
        services.lines(2);
        EXPECT_EQ(services.holds(), QStringList());
        inhibitor.setInhibited(true);
        // gone before the answer
    }
    const QStringList lines = services.lines(4);
    ASSERT_EQ(lines.size(), 4);
    const QString asked = QStringLiteral("Inhibit portal flags=4 reason=Playing music -> ");
    EXPECT_TRUE(lines[0].startsWith(asked)) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith(asked)) << lines[2].toStdString();
    EXPECT_NE(requestOf(lines[0]), requestOf(lines[2]));
    EXPECT_EQ(lines[1], "Close " + requestOf(lines[0]));
    EXPECT_EQ(lines[3], "Close " + requestOf(lines[2]));
    EXPECT_EQ(services.holds(), QStringList());
}

// With no service to ask, nothing fails and nothing is held.
TEST_F(Inhibitor, NoServiceIsNoError)
{
    platform::VirtualClock clock;
    BusInhibitor inhibitor(clock, platform::desktop::screenSaverWays());
    inhibitor.setInhibited(true);
    clock.advance(kWaitMs); // the portal's question is over, answered or not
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
