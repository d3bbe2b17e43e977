// The picture window and the overlay as a user meets them: covering the screen, and how
// clicks and the Escape key leave them.

#include "menu/Unit7.h"
#include "stimulation/Unit2.h"
#include "stimulation/Unit5.h"
#include "tests/stimulation/StimulationFixture.h"

#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::StimulationTest;

namespace {

// A click routed as the window system delivers it: to whatever control lies at that point.
void clickAt(QWidget *window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

} // namespace

class StimulationWindows : public StimulationTest {
protected:
    StimulationWindows()
    {
        Form7->Edit1->setText(QStringLiteral("Hi"));
        press(Form7->Panel1);
    }
};

// Both windows cover the whole screen, the overlay at opacity 150 until a mode sets 100.
TEST_F(StimulationTest, WindowsCoverTheScreenAndOverlayOpacity)
{
    EXPECT_EQ(Form5->AlphaBlendValue(), 150);
    EXPECT_NEAR(Form5->windowOpacity(), 150 / 255.0, 0.01);
    press(Form7->Panel3);
    EXPECT_EQ(Form5->AlphaBlendValue(), 100);
    EXPECT_NEAR(Form5->windowOpacity(), 100 / 255.0, 0.01);
    const QRect screen = Form2->screen()->geometry();
    EXPECT_EQ(Form2->geometry(), screen);
    EXPECT_EQ(Form5->geometry(), screen);
    EXPECT_EQ(Form2->Image1->geometry(), QRect(QPoint(0, 0), screen.size()));
    EXPECT_TRUE(Form2->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(Form5->windowFlags() & Qt::FramelessWindowHint);
}

// A click on the overlay hides it and silences the sound; the picture window stays, and
// its text cycle turns on.
TEST_F(StimulationWindows, OverlayClickHidesItAndStopsTheSound)
{
    clickAt(Form5, {300, 300});
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(services.sound->calls, (QStringList{"1.wav", ""}));
    advance(400);
    EXPECT_EQ(Form2->Label1->Caption(), QStringLiteral("Hi"));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// A click on the picture window closes it, except on the text line, whose clickable area is
// the text it shows at that moment: left edge at 88, as wide as the digits or the suggestion.
TEST_F(StimulationWindows, PictureClickClosesExceptOnTheTextLine)
{
    Form5->Close();
    Label *line = Form2->Label1;
    EXPECT_EQ(line->pos(), QPoint(88, 32));
    const int digitsWidth = line->width();
    ASSERT_GT(digitsWidth, 400);
    const QPoint onDigitsOnly(88 + 200, 32 + line->height() / 2);
    clickAt(Form2, onDigitsOnly);
    EXPECT_TRUE(Form2->isVisible()) << "a click on the digits closed the window";

    advance(400); // the suggestion "Hi" now, much narrower
    ASSERT_EQ(line->Caption(), QStringLiteral("Hi"));
    EXPECT_EQ(line->pos(), QPoint(88, 32));
    EXPECT_LT(line->width(), 100);
    clickAt(Form2, {88 + line->width() / 2, 32 + line->height() / 2});
    EXPECT_TRUE(Form2->isVisible()) << "a click on the suggestion closed the window";
    clickAt(Form2, onDigitsOnly);
    EXPECT_FALSE(Form2->isVisible()) << "the text line's old width still took the click";
}

// Clicks anywhere else on the picture close the picture window and leave the sound alone.
TEST_F(StimulationWindows, PictureClickElsewhereCloses)
{
    for (QPoint at : {QPoint(5, 5), QPoint(400, 500), QPoint(80, 40)}) {
        press(Form7->Panel1);
        Form5->Close();
        ASSERT_TRUE(Form2->isVisible());
        clickAt(Form2, at);
        EXPECT_FALSE(Form2->isVisible()) << at.x() << "," << at.y();
    }
    EXPECT_FALSE(services.sound->calls.contains(QString()));
}

// Escape on either window leaves the mode at once: both hidden, the sound silenced.
TEST_F(StimulationWindows, EscapeOnEitherWindowLeavesTheMode)
{
    QTest::keyClick(Form5->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(services.sound->calls, (QStringList{"1.wav", ""}));

    press(Form7->Panel2);
    Form5->Close();
    QTest::keyClick(Form2->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(services.sound->calls, (QStringList{"1.wav", "", "2.wav", ""}));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}
