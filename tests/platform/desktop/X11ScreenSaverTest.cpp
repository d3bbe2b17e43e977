// The X server's own screen saver held off by ScreenInhibitor, on a real X server (run by
// x11-screensaver.sh under Xvfb with `xset s 2 2`): xssstate reads "off" while the request
// is held, past the saver's timeout, and the saver comes on again once it is released. The
// waits are the X server's own idle timer, which no virtual clock reaches.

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

} // namespace

TEST(X11ScreenSaver, OffWhileHeldOnAfter)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    {
        platform::desktop::ScreenInhibitor inhibitor;
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(true); // one suspension, however often asked
        QTest::qWait(3500);
        EXPECT_EQ(saverState(), QStringLiteral("off")) << "the saver came on while held";
        inhibitor.setInhibited(false);
        QTest::qWait(3500);
        EXPECT_EQ(saverState(), QStringLiteral("on")) << "the saver never came on after the release";

        inhibitor.setInhibited(true);
        QTest::qWait(500);
        EXPECT_EQ(saverState(), QStringLiteral("off")) << "a new request ends the saver";
    }
    QTest::qWait(3500);
    EXPECT_EQ(saverState(), QStringLiteral("on")) << "the end of the inhibitor released it";
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
