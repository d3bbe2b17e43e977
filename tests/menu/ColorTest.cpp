#include "menu/Unit7.h"
#include "platform/ColorDialog.h"
#include "platform/QtColorChooser.h"
#include "tests/support/TestServices.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::ProgramTest;
using testing_support::ScriptedColorChooser;

namespace {

std::vector<PanelButton *> recolouredButtons()
{
    return {Form7->Panel1, Form7->Panel2, Form7->Panel3, Form7->Panel9, Form7->Panel10, Form7->Panel11};
}

QColor pixel(QWidget *w, QPoint at) { return w->grab().toImage().pixelColor(at); }

} // namespace

// A dialog offers black until the first confirm, then the last confirmed colour; a cancel
// changes neither its colour nor its custom colours, whatever the user did in it.
TEST(ColorDialog, ColourAndCustomSlotsChangeOnlyOnConfirm)
{
    ScriptedColorChooser chooser;
    ColorDialog dialog(chooser);
    chooser.cancel({{0, Qt::red}});
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), clBlack);
    EXPECT_FALSE(dialog.customColors()[0].isValid());

    chooser.confirm(QColor(1, 2, 3), {{0, Qt::green}});
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), TColor(0x030201));
    chooser.cancel({{1, Qt::blue}});
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), TColor(0x030201));
    EXPECT_EQ(dialog.customColors()[0], QColor(Qt::green));
    EXPECT_FALSE(dialog.customColors()[1].isValid());

    ASSERT_EQ(chooser.offered.size(), 3u);
    EXPECT_EQ(chooser.offered[0], QColor(Qt::black));
    EXPECT_EQ(chooser.offered[1], QColor(Qt::black));
    EXPECT_EQ(chooser.offered[2], QColor(1, 2, 3));
    EXPECT_EQ(chooser.offeredCustom[2][0], QColor(Qt::green));
}

// A system colour is offered as the RGB value it has now, and a confirm stores plain RGB.
TEST(ColorDialog, SystemColourOfferedAsItsPresentValue)
{
    ScriptedColorChooser chooser;
    ColorDialog dialog(chooser);
    dialog.setColor(clMenuHighlight);
    chooser.confirm(toQColor(clMenuHighlight));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(chooser.offered[0], toQColor(clMenuHighlight));
    EXPECT_FALSE(isSystemColor(dialog.Color()));
    EXPECT_EQ(toQColor(dialog.Color()), toQColor(clMenuHighlight));
}

// The chooser opens centred across the monitor and a third of the free height down, from the
// monitor's corner; the division rounds toward zero also for a dialog larger than the monitor.
TEST(ColorDialog, ChooserPlacement)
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
        EXPECT_EQ(colorChooserPosition(c.monitor, c.dialog), c.expected) << c.monitor.x() << "," << c.monitor.y();
}

// "Color form" recolours the menu window: the "Text suggestion" label and the "Replay all"
// box paint the new colour, and it shows behind the transparent labels. The buttons keep theirs.
TEST_F(ProgramTest, ColorFormRecoloursTheWindow)
{
    Form7->Show();
    const QColor chosen(200, 30, 90);
    services.colors->confirm(chosen);
    Form7->Panel10Click();
    EXPECT_EQ(Form7->Color(), fromQColor(chosen));
    EXPECT_EQ(pixel(Form7->Label4, {0, 0}), chosen);
    EXPECT_EQ(pixel(Form7->CheckBox1, {Form7->CheckBox1->width() - 1, Form7->CheckBox1->height() - 1}), chosen);
    EXPECT_EQ(pixel(Form7, Form7->Label6->geometry().topLeft()), chosen);  // transparent label
    EXPECT_EQ(pixel(Form7, Form7->SpeedButton1->geometry().center() + QPoint(0, 12)), chosen);
    for (PanelButton *p : recolouredButtons())
        EXPECT_EQ(p->Color(), clSkyBlue) << p->objectName().toStdString();
}

// "Color button" gives all six mode and command buttons the chosen colour; "Play" and "Stop"
// keep theirs, and so does the window.
TEST_F(ProgramTest, ColorButtonRecoloursSixButtons)
{
    services.colors->confirm(QColor(Qt::yellow));
    Form7->Panel11Click();
    for (PanelButton *p : recolouredButtons())
        EXPECT_EQ(p->Color(), TColor(0x00FFFF)) << p->objectName().toStdString();
    EXPECT_EQ(Form7->Panel4->Color(), clLime);
    EXPECT_EQ(Form7->Panel5->Color(), clRed);
    EXPECT_EQ(Form7->Color(), clMenuHighlight);
}

// Cancelling either dialog, also the very first time, changes nothing: nothing turns black.
TEST_F(ProgramTest, CancelChangesNothing)
{
    Form7->Panel10Click();
    Form7->Panel11Click();
    EXPECT_EQ(Form7->Color(), clMenuHighlight);
    for (PanelButton *p : recolouredButtons())
        EXPECT_EQ(p->Color(), clSkyBlue) << p->objectName().toStdString();
    ASSERT_EQ(services.colors->offered.size(), 2u);
    EXPECT_EQ(services.colors->offered[1], QColor(Qt::black));
}

// The two dialogs keep their own colours: each offers what was last confirmed in it.
TEST_F(ProgramTest, EachDialogKeepsItsOwnColour)
{
    services.colors->confirm(QColor(10, 20, 30));
    Form7->Panel10Click();
    Form7->Panel11Click(); // cancelled
    Form7->Panel10Click(); // cancelled
    ASSERT_EQ(services.colors->offered.size(), 3u);
    EXPECT_EQ(services.colors->offered[1], QColor(Qt::black));
    EXPECT_EQ(services.colors->offered[2], QColor(10, 20, 30));
}
