// A mode on a desktop of two monitors (the offscreen platform configured with two, side by
// side, of different sizes): it covers the monitor of the menu window the user clicked.

#include "menu/MenuWindow.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "tests/stimulation/StimulationFixture.h"
#include "tests/support/Controls.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::control;

using namespace platform;
using testing_support::StimulationTest;

namespace {

void expectCovers(const std::vector<AppWindow *> &shown, QScreen *screen)
{
    for (AppWindow *w : shown) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->screen(), screen);
        EXPECT_EQ(w->geometry(), screen->geometry());
    }
}

} // namespace

// Each start covers the monitor the menu window is on at that start, wherever the last mode
// was shown; the picture window and the overlay always together.
TEST_F(StimulationTest, ModeCoversTheMonitorOfTheMenuWindow)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "needs the offscreen platform configured with two screens";
    windows.menu->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.menu));
    const std::vector<AppWindow *> mode{windows.picture, windows.overlay};
    for (int at : {1, 0, 1}) {
        SCOPED_TRACE(at);
        // Moved as the user drags it: the window system gives it the monitor of its centre.
        windows.menu->move(screens[at]->geometry().topLeft() + QPoint(30, 30));
        QCoreApplication::processEvents();
        ASSERT_EQ(windows.menu->screen(), screens[at]);
        press(control<platform::PanelButton>(*windows.menu, "energyButton"));
        expectCovers(mode, screens[at]);
        EXPECT_EQ(windows.picture->picture->geometry(), QRect(QPoint(0, 0), screens[at]->size()));
        QTest::keyClick(windows.overlay->windowHandle(), Qt::Key_Escape);
        ASSERT_FALSE(windows.picture->isVisible());
    }
    EXPECT_TRUE(services.errors->messages.isEmpty());
}
