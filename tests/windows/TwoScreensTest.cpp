// The title window on a desktop of two screens (the offscreen platform configured with two,
// side by side).

#include "tests/support/TestServices.h"
#include "windows/TitleWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::ProgramTest;

// Moved to the other screen (as Qt does when the window's screen goes away), the title
// window fills that screen's work area.
TEST_F(ProgramTest, TitleWindowFollowsItsNewScreen)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "needs the offscreen platform configured with two screens";
    windows.title->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.title));
    services.clock->advance(TitleWindow::kBlendMs);
    ASSERT_EQ(windows.title->screen(), screens[0]);
    ASSERT_EQ(windows.title->frameGeometry(), screens[0]->availableGeometry());

    windows.title->windowHandle()->setScreen(screens[1]);
    QCoreApplication::processEvents();
    EXPECT_EQ(windows.title->screen(), screens[1]);
    EXPECT_EQ(windows.title->frameGeometry(), screens[1]->availableGeometry());
}
