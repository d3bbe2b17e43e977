#include "menu/MenuWindow.h"
#include "platform/application/QtColourChooser.h"
#include "platform/widgets/ColourChoice.h"
#include "tests/support/Controls.h"
#include "tests/support/TestServices.h"

#include <QImage>
#include <gtest/gtest.h>

using testing_support::control;

using namespace platform;
using testing_support::ProgramTest;
using testing_support::ScriptedColourChooser;

namespace {

std::vector<PanelButton *> recolouredButtons(const ProgramWindows &windows)
{
    return {control<platform::PanelButton>(*windows.menu, "tranceButton"),
            control<platform::PanelButton>(*windows.menu, "energyButton"),
            control<platform::PanelButton>(*windows.menu, "meditationButton"),
            control<platform::PanelButton>(*windows.menu, "licenceButton"),
            control<platform::PanelButton>(*windows.menu, "windowColourButton"),
            control<platform::PanelButton>(*windows.menu, "buttonColourButton")};
}

QColor pixel(QWidget *w, QPoint at) { return w->grab().toImage().pixelColor(at); }

} // namespace

// A choice offers black until the first confirm, then the last confirmed colour; a cancel
// changes neither its colour nor its custom colours, whatever the user did in the chooser.
TEST(ColourChoice, ColourAndCustomSlotsChangeOnlyOnConfirm)
{
    ScriptedColourChooser chooser;
    ColourChoice choice(chooser);
    chooser.cancel({{0, Qt::red}});
    EXPECT_FALSE(choice.ask());
    EXPECT_EQ(choice.colour(), colours::black);
    EXPECT_FALSE(choice.customColours()[0].isValid());

    chooser.confirm(QColor(1, 2, 3), {{0, Qt::green}});
    EXPECT_TRUE(choice.ask());
    EXPECT_EQ(choice.colour(), Colour(0x030201));
    chooser.cancel({{1, Qt::blue}});
    EXPECT_FALSE(choice.ask());
    EXPECT_EQ(choice.colour(), Colour(0x030201));
    EXPECT_EQ(choice.customColours()[0], QColor(Qt::green));
    EXPECT_FALSE(choice.customColours()[1].isValid());

    ASSERT_EQ(chooser.offered.size(), 3u);
    EXPECT_EQ(chooser.offered[0], QColor(Qt::black));
    EXPECT_EQ(chooser.offered[1], QColor(Qt::black));
    EXPECT_EQ(chooser.offered[2], QColor(1, 2, 3));
    EXPECT_EQ(chooser.offeredCustom[2][0], QColor(Qt::green));
}

// A system colour is offered as the RGB value it has now, and a confirm stores plain RGB.
TEST(ColourChoice, SystemColourOfferedAsItsPresentValue)
{
    ScriptedColourChooser chooser;
    ColourChoice choice(chooser);
    choice.setColour(colours::menuHighlight);
    chooser.confirm(toQColor(colours::menuHighlight));
    ASSERT_TRUE(choice.ask());
    EXPECT_EQ(chooser.offered[0], toQColor(colours::menuHighlight));
    EXPECT_FALSE(isSystemColour(choice.colour()));
    EXPECT_EQ(toQColor(choice.colour()), toQColor(colours::menuHighlight));
}

// The chooser opens centred across the monitor and a third of the free height down, from the
// monitor's corner; the division rounds toward zero also for a dialog larger than the monitor.
TEST(QtColourChooser, Placement)
{
    const struct {
        QRect monitor;
        QSize dialog;
        QPoint expected;
    } cases[] = {
        {{0, 0, 1280, 1024}, {522, 401}, {379, 207}},
        {{1280, 0, 1920, 1080}, {400, 300}, {1280 + 760, 260}},
        {{0, -600, 800, 600}, {300, 200}, {250, -600 + 133}},
        {{0, 0, 800, 600}, {901, 701}, {-50, -33}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(colourChooserPosition(c.monitor, c.dialog), c.expected) << c.monitor.x() << "," << c.monitor.y();
}

// "Color form" recolours the menu window: the "Text suggestion" label and the "Replay all"
// box paint the new colour, and it shows behind the transparent labels. The buttons keep theirs.
TEST_F(ProgramTest, WindowColourRecoloursTheWindow)
{
    windows.menu->present();
    const QColor chosen(200, 30, 90);
    services.colourChooser->confirm(chosen);
    windows.menu->chooseWindowColour();
    EXPECT_EQ(windows.menu->colour(), fromQColor(chosen));
    EXPECT_EQ(pixel(control<platform::Label>(*windows.menu, "suggestionHeading"), {0, 0}), chosen);
    EXPECT_EQ(pixel(control<QCheckBox>(*windows.menu, "replayAll"),
                    {control<QCheckBox>(*windows.menu, "replayAll")->width() - 1,
                     control<QCheckBox>(*windows.menu, "replayAll")->height() - 1}),
              chosen);
    EXPECT_EQ(pixel(windows.menu, control<platform::Label>(*windows.menu, "counterCaption")->geometry().topLeft()),
              chosen); // transparent label
    EXPECT_EQ(pixel(windows.menu, control<platform::FlatButton>(*windows.menu, "playStopButton")->geometry().center()
                                      + QPoint(0, 12)),
              chosen);
    for (PanelButton *p : recolouredButtons(windows))
        EXPECT_EQ(p->colour(), colours::skyBlue) << p->objectName().toStdString();
}

// "Color button" gives all six mode and command buttons the chosen colour; "Play" and "Stop"
// keep theirs, and so does the window.
TEST_F(ProgramTest, ButtonColourRecoloursSixButtons)
{
    services.colourChooser->confirm(QColor(Qt::yellow));
    windows.menu->chooseButtonColour();
    for (PanelButton *p : recolouredButtons(windows))
        EXPECT_EQ(p->colour(), Colour(0x00FFFF)) << p->objectName().toStdString();
    EXPECT_EQ(control<platform::PanelButton>(*windows.menu, "playSoundButton")->colour(), colours::lime);
    EXPECT_EQ(control<platform::PanelButton>(*windows.menu, "stopSoundButton")->colour(), colours::red);
    EXPECT_EQ(windows.menu->colour(), colours::menuHighlight);
}

// Cancelling either choice, also the very first time, changes nothing: nothing turns black.
TEST_F(ProgramTest, CancelChangesNothing)
{
    windows.menu->chooseWindowColour();
    windows.menu->chooseButtonColour();
    EXPECT_EQ(windows.menu->colour(), colours::menuHighlight);
    for (PanelButton *p : recolouredButtons(windows))
        EXPECT_EQ(p->colour(), colours::skyBlue) << p->objectName().toStdString();
    ASSERT_EQ(services.colourChooser->offered.size(), 2u);
    EXPECT_EQ(services.colourChooser->offered[1], QColor(Qt::black));
}

// The two choices keep their own colours: each offers what was last confirmed in it.
TEST_F(ProgramTest, EachChoiceKeepsItsOwnColour)
{
    services.colourChooser->confirm(QColor(10, 20, 30));
    windows.menu->chooseWindowColour();
    windows.menu->chooseButtonColour(); // cancelled
    windows.menu->chooseWindowColour(); // cancelled
    ASSERT_EQ(services.colourChooser->offered.size(), 3u);
    EXPECT_EQ(services.colourChooser->offered[1], QColor(Qt::black));
    EXPECT_EQ(services.colourChooser->offered[2], QColor(10, 20, 30));
}
