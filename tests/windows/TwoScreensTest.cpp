// The title window and the information windows on a desktop of two screens (the offscreen
// platform configured with two, side by side).

#include "menu/MenuWindow.h"
#include "tests/support/Controls.h"
#include "tests/support/TestServices.h"
#include "windows/AboutBox.h"
#include "windows/LicenceWindow.h"
#include "windows/TitleWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::control;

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

// An information window opens on the monitor of the window it was opened from, whole inside
// that monitor's work area: the Licence window from the menu window on the right monitor, the
// About box centred on the left one, from the title window there.
TEST_F(ProgramTest, InfoWindowsOpenOnTheMonitorOfTheirOpener)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "needs the offscreen platform configured with two screens";
    windows.title->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.title));
    ASSERT_EQ(windows.title->screen(), screens[0]);
    windows.menu->present();
    windows.menu->move(screens[1]->geometry().topLeft() + QPoint(30, 30));
    QCoreApplication::processEvents();
    ASSERT_EQ(windows.menu->screen(), screens[1]);

    QTest::mouseClick(control<platform::PanelButton>(*windows.menu, "licenceButton"), Qt::LeftButton, {},
                      QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.licence));
    EXPECT_EQ(windows.licence->screen(), screens[1]);
    EXPECT_TRUE(screens[1]->availableGeometry().contains(windows.licence->frameGeometry()))
        << windows.licence->frameGeometry().x() << "," << windows.licence->frameGeometry().y();

    windows.title->activateWindow(); // the user clicks into the title window, then on "About"
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), windows.title);
    QTest::mouseClick(windows.title->aboutLink, Qt::LeftButton, {}, windows.title->aboutLink->rect().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.about));
    EXPECT_EQ(windows.about->screen(), screens[0]);
    const QPoint centre = screens[0]->geometry().center();
    EXPECT_LE(std::abs(windows.about->frameGeometry().center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(windows.about->frameGeometry().center().y() - centre.y()), 1);
    EXPECT_TRUE(services.errors->messages.isEmpty()) << services.errors->messages.join('|').toStdString();
}
