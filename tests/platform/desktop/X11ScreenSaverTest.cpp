// The X server's own screen saver held off by ScreenInhibitor, on a real X server (run by
// x11-screensaver.sh under Xvfb with `xset s 2 2`): xssstate reads "off" while the request
// is held, past the saver's timeout, and the saver comes on again once it is released. The
// X server's own idle timer is what is tested, which no virtual clock reaches: the one fixed
// wait is the held request outlasting the timeout; every change is waited for, as long as a
// loaded machine needs.

#include "platform/core/VirtualClock.h"
#include "platform/desktop/ScreenInhibitor.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString saverState()
{
    QProcess xssstate;
    xssstate.start(QStringLiteral("xssstate"), {QStringLiteral("-s")});
    xssstate.waitForFinished(5000);
    return QString::fromUtf8(xssstate.readAllStandardOutput()).trimmed();
}

// Polls the saver until it reads `state`, for as long as a loaded X server may take.
bool saverBecomes(const QString &state)
{
    return QTest::qWaitFor([&] { return saverState() == state; }, 30000);
}

} // namespace

TEST(X11ScreenSaver, OffWhileHeldOnAfter)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    {
        platform::VirtualClock clock; // no xscreensaver here to tell
        platform::desktop::ScreenInhibitor inhibitor(clock);
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(true); // one suspension, however often asked
        QTest::qWait(3500);           // the 2 s timeout, and more
        EXPECT_EQ(saverState(), QStringLiteral("off")) << "the saver came on while held";
        inhibitor.setInhibited(false);
        EXPECT_TRUE(saverBecomes(QStringLiteral("on"))) << "the saver never came on after the release";

        inhibitor.setInhibited(true);
        EXPECT_TRUE(saverBecomes(QStringLiteral("off"))) << "a new request does not end the saver";
    }
    EXPECT_TRUE(saverBecomes(QStringLiteral("on"))) << "the end of the inhibitor did not release it";
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
