#include "windows/TitleWindow.h"
#include "menu/MenuWindow.h"
#include "resources/FirstFrames.h"
#include "tests/support/TestServices.h"
#include "windows/AboutBox.h"
#include "windows/HelpWindow.h"
#include "windows/LicenceWindow.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ProgramTest;

namespace {

class TitleWindowTest : public ProgramTest {
protected:
    void showTitle()
    {
        windows.title->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.title));
    }
    QRect workArea() const { return windows.title->screen()->availableGeometry(); }
};

} // namespace

// The blend keeps the designed place and size for eight seconds; at its end the window
// fills the work area.
TEST_F(TitleWindowTest, BlendsInThenFillsTheWorkArea)
{
    showTitle();
    EXPECT_EQ(windows.title->size(), QSize(790, 543));
    EXPECT_LT(windows.title->windowOpacity(), 0.1);
    services.clock->advance(4000);
    EXPECT_NEAR(windows.title->windowOpacity(), 0.5, 0.05);
    EXPECT_EQ(windows.title->size(), QSize(790, 543));
    services.clock->advance(4000);
    EXPECT_DOUBLE_EQ(windows.title->windowOpacity(), 1.0);
    EXPECT_EQ(windows.title->frameGeometry(), workArea());
    EXPECT_TRUE(windows.title->fitting());
    EXPECT_EQ(windows.title->background->geometry(), windows.title->rect());
}

// The first frame at the designed size is the copy made at build time for exactly this client
// size, drawn as it is.
TEST_F(TitleWindowTest, FirstFrameIsTheBuildTimeCopy)
{
    showTitle();
    const QImage copy = titleFirstFrame();
    ASSERT_EQ(windows.title->background->size(), copy.size());
    const QImage drawn = windows.title->background->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(drawn, copy);
}

// After the blend a resize or a move snaps back to the work area.
TEST_F(TitleWindowTest, ResizeAndMoveSnapBack)
{
    showTitle();
    services.clock->advance(TitleWindow::kBlendMs);
    windows.title->resize(300, 200);
    EXPECT_EQ(windows.title->frameGeometry(), workArea());
    windows.title->move(50, 60);
    EXPECT_EQ(windows.title->frameGeometry(), workArea());
}

// Each link shows its window (raising one already open) and never hides the title window.
TEST_F(TitleWindowTest, LinksShowTheirWindows)
{
    showTitle();
    const struct {
        platform::Label *link;
        platform::AppWindow *window;
    } links[] = {{windows.title->aboutLink, windows.about},
                 {windows.title->menuLink, windows.menu},
                 {windows.title->helpLink, windows.help}};
    for (const auto &l : links) {
        EXPECT_FALSE(l.window->isVisible());
        QTest::mouseClick(l.link, Qt::LeftButton, {}, l.link->rect().center());
        EXPECT_TRUE(l.window->isVisible()) << l.window->windowTitle().toStdString();
        QTest::mouseClick(l.link, Qt::LeftButton, {}, l.link->rect().center());
        EXPECT_TRUE(l.window->isVisible());
    }
    EXPECT_TRUE(windows.title->isVisible());
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// Minimising the title window takes the program's other windows with it, and restoring
// brings them back without a second blend, as they were: not minimised (a window manager
// may have minimised them along with the title window), and the keyboard focus in the one
// that had it.
TEST_F(TitleWindowTest, MinimiseTakesEveryWindow)
{
    showTitle();
    services.clock->advance(TitleWindow::kBlendMs);
    windows.help->present();
    windows.menu->present();
    windows.about->present();
    windows.help->activateWindow(); // the user clicked into Help last
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), windows.help);
    windows.title->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(windows.menu->isVisible());
    EXPECT_FALSE(windows.help->isVisible());
    windows.about->setWindowState(Qt::WindowMinimized); // as openbox does to a transient window
    windows.title->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    for (platform::AppWindow *w :
         {static_cast<platform::AppWindow *>(windows.menu), static_cast<platform::AppWindow *>(windows.help),
          static_cast<platform::AppWindow *>(windows.about)}) {
        EXPECT_TRUE(w->isVisible()) << w->windowTitle().toStdString();
        EXPECT_FALSE(w->isMinimized()) << w->windowTitle().toStdString();
    }
    EXPECT_EQ(QApplication::activeWindow(), windows.help);
    EXPECT_DOUBLE_EQ(windows.title->windowOpacity(), 1.0);
}

// The title window, the program's one task-bar entry, carries the program icon at 16 and
// 32 pixels, so panels that show the large icon show the program's.
TEST_F(TitleWindowTest, CarriesTheProgramIcon)
{
    const QIcon icon = windows.title->windowIcon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    const auto image = [](const QPixmap &p) {
        return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QPixmap program(QStringLiteral(":/app-icon.png"));
    EXPECT_EQ(image(icon.pixmap(QSize(32, 32))), image(program));
    EXPECT_EQ(image(icon.pixmap(QSize(16, 16))),
              image(program.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// A window the user minimised comes back when its link or button asks for it, in the
// state it had before.
TEST_F(TitleWindowTest, LinkBringsBackAMinimisedWindow)
{
    showTitle();
    for (platform::AppWindow *w :
         {static_cast<platform::AppWindow *>(windows.menu), static_cast<platform::AppWindow *>(windows.help)}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        w->present();
        w->setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(w->isMinimized());
        w == windows.menu ? windows.title->openMenu() : windows.title->openHelp();
        EXPECT_FALSE(w->isMinimized());
        EXPECT_TRUE(w->isVisible());
    }
    windows.licence->present();
    windows.licence->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    windows.menu->showLicence();
    EXPECT_EQ(windows.licence->windowState(), Qt::WindowMaximized);
}
