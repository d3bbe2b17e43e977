// The picture window and the overlay as a user meets them: covering the screen, and how
// clicks and the Escape key leave them.

#include "menu/MenuWindow.h"
#include "platform/widgets/Tint.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "tests/stimulation/StimulationFixture.h"
#include "tests/support/Controls.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::control;

using namespace platform;
using testing_support::StimulationTest;

namespace {

// A click routed as the window system delivers it: to whatever control lies at that point.
void clickAt(QWidget *window, QPoint at) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at); }

} // namespace

class StimulationWindows : public StimulationTest {
protected:
    StimulationWindows()
    {
        control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("Hi"));
        press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    }
};

// Both windows cover the whole screen, the overlay at opacity 150 until a mode sets 100. The
// overlay window itself stays opaque: it paints the blend (OverlayShowsThePictureTinted).
TEST_F(StimulationTest, WindowsCoverTheScreenAndOverlayOpacity)
{
    EXPECT_EQ(windows.overlay->alphaBlend(), 150);
    EXPECT_EQ(windows.overlay->windowOpacity(), 1.0);
    press(control<platform::PanelButton>(*windows.menu, "meditationButton"));
    EXPECT_EQ(windows.overlay->alphaBlend(), 100);
    EXPECT_EQ(windows.overlay->windowOpacity(), 1.0);
    const QRect screen = windows.picture->screen()->geometry();
    EXPECT_EQ(windows.picture->geometry(), screen);
    EXPECT_EQ(windows.overlay->geometry(), screen);
    EXPECT_EQ(windows.picture->picture->geometry(), QRect(QPoint(0, 0), screen.size()));
    for (AppWindow *w : {static_cast<AppWindow *>(windows.picture), static_cast<AppWindow *>(windows.overlay)}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
        // Asked of the window manager too, so panels and docks stay under the flicker.
        EXPECT_TRUE(w->isFullScreen());
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

// The overlay shows what a compositor would: the picture window, picture and text line,
// under its colour at opacity 100, at every pixel; through the colour changes, the flash of
// the suggestion and a new mode's picture.
TEST_F(StimulationTest, OverlayShowsThePictureTinted)
{
    writeFile(QStringLiteral("1.jpg"), jpegOf(64, 48, Qt::gray));
    writeFile(QStringLiteral("3.jpg"), jpegOf(64, 48, Qt::darkYellow));
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("Hi there"));
    auto expectTinted = [this](const char *when) {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(); // the picture window's repaint, then the tint
        const QImage picture = windows.picture->grab().toImage();
        const QImage shown = windows.overlay->grab().toImage();
        ASSERT_EQ(shown.size(), picture.size()) << when;
        const QColor colour = toQColor(windows.overlay->colour());
        EXPECT_EQ(shown, tinted(picture, colour, 100).convertToFormat(shown.format())) << when;
    };
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    ASSERT_EQ(windows.overlay->colour(), colours::red);
    expectTinted("red, digits");
    // The mode's own picture, grey, under the red: neither the built-in picture nor red alone.
    const QRgb shown = windows.overlay->grab().toImage().pixel(400, 400);
    EXPECT_NEAR(qRed(shown), (160 * 155 + 255 * 100) / 255, 3);
    EXPECT_NEAR(qGreen(shown), 160 * 155 / 255, 3);
    advance(225);
    ASSERT_EQ(windows.overlay->colour(), colours::green);
    expectTinted("green, digits");
    advance(400 - 225);
    ASSERT_EQ(windows.picture->suggestionLine->caption(), QStringLiteral("Hi there"));
    expectTinted("the suggestion");
    advance(50);
    expectTinted("the digits again");
    press(control<platform::PanelButton>(*windows.menu, "meditationButton"));
    expectTinted("another mode's picture");
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// A click on the overlay hides it and silences the sound; the picture window stays, and
// its text cycle turns on.
TEST_F(StimulationWindows, OverlayClickHidesItAndStopsTheSound)
{
    clickAt(windows.overlay, {300, 300});
    EXPECT_FALSE(windows.overlay->isVisible());
    EXPECT_TRUE(windows.picture->isVisible());
    EXPECT_EQ(services.sound->calls, (QStringList{"1.wav", ""}));
    advance(400);
    EXPECT_EQ(windows.picture->suggestionLine->caption(), QStringLiteral("Hi"));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// A click on the picture window closes it, except on the text line, whose clickable area is
// the text it shows at that moment: left edge at 88, as wide as the digits or the suggestion.
TEST_F(StimulationWindows, PictureClickClosesExceptOnTheTextLine)
{
    windows.overlay->close();
    Label *line = windows.picture->suggestionLine;
    EXPECT_EQ(line->pos(), QPoint(88, 32));
    const int digitsWidth = line->width();
    ASSERT_GT(digitsWidth, 400);
    const QPoint onDigitsOnly(88 + 200, 32 + line->height() / 2);
    clickAt(windows.picture, onDigitsOnly);
    EXPECT_TRUE(windows.picture->isVisible()) << "a click on the digits closed the window";

    advance(400); // the suggestion "Hi" now, much narrower
    ASSERT_EQ(line->caption(), QStringLiteral("Hi"));
    EXPECT_EQ(line->pos(), QPoint(88, 32));
    EXPECT_LT(line->width(), 100);
    clickAt(windows.picture, {88 + line->width() / 2, 32 + line->height() / 2});
    EXPECT_TRUE(windows.picture->isVisible()) << "a click on the suggestion closed the window";
    clickAt(windows.picture, onDigitsOnly);
    EXPECT_FALSE(windows.picture->isVisible()) << "the text line's old width still took the click";
}

// Once a click has hidden the overlay, the picture window now on top has the keyboard focus,
// so that Escape reaches it, wherever the focus was before (here the menu window, where the
// user typed a new suggestion during the mode).
TEST_F(StimulationWindows, PictureTakesTheFocusWhenTheOverlayGoes)
{
    windows.menu->present();
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), windows.menu);
    clickAt(windows.overlay, {300, 300});
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), windows.picture);
    EXPECT_TRUE(windows.picture->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(windows.picture->isVisible());
}

// Clicks anywhere else on the picture close the picture window and leave the sound alone.
TEST_F(StimulationWindows, PictureClickElsewhereCloses)
{
    for (QPoint at : {QPoint(5, 5), QPoint(400, 500), QPoint(80, 40)}) {
        press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
        windows.overlay->close();
        ASSERT_TRUE(windows.picture->isVisible());
        clickAt(windows.picture, at);
        EXPECT_FALSE(windows.picture->isVisible()) << at.x() << "," << at.y();
    }
    EXPECT_FALSE(services.sound->calls.contains(QString()));
}

// Escape on either window leaves the mode at once: both hidden, the sound silenced.
TEST_F(StimulationWindows, EscapeOnEitherWindowLeavesTheMode)
{
    QTest::keyClick(windows.overlay->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(windows.overlay->isVisible());
    EXPECT_FALSE(windows.picture->isVisible());
    EXPECT_EQ(services.sound->calls, (QStringList{"1.wav", ""}));

    press(control<platform::PanelButton>(*windows.menu, "energyButton"));
    windows.overlay->close();
    QTest::keyClick(windows.picture->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(windows.picture->isVisible());
    EXPECT_EQ(services.sound->calls, (QStringList{"1.wav", "", "2.wav", ""}));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}
