/*
 * Checks the menu window's fixed layout and its behaviour under real key and mouse events. The
 * fixture adds a list of interactive controls to ProgramTest, and the tests look widgets up by
 * object name in the window set that base provides. The geometry tests read positions without
 * showing the window, while the focus and reshow tests call present() first. Renaming a control
 * therefore means changing the name strings here too.
 */
#include "menu/MenuWindow.h"
#include "tests/support/Controls.h"
#include "tests/support/TestServices.h"
#include "windows/LicenceWindow.h"

#include <QTest>
#include <gtest/gtest.h>

using testing_support::control;

using testing_support::ProgramTest;

namespace {

class MenuLayout : public ProgramTest {
protected:
    // Every control a user can click or type into.
    std::vector<QWidget *> clickable() const
    {
        // Kept by hand: a new interactive control escapes the overlap test until it is added here.
        // The pictures and labels are left out.
        return {control<platform::PanelButton>(*windows.menu, "tranceButton"),
                control<platform::PanelButton>(*windows.menu, "energyButton"),
                control<platform::PanelButton>(*windows.menu, "meditationButton"),
                control<platform::PanelButton>(*windows.menu, "playSoundButton"),
                control<platform::PanelButton>(*windows.menu, "stopSoundButton"),
                control<platform::PanelButton>(*windows.menu, "licenceButton"),
                control<platform::PanelButton>(*windows.menu, "windowColourButton"),
                control<platform::PanelButton>(*windows.menu, "buttonColourButton"),
                control<platform::FolderTree>(*windows.menu, "folderTree"),
                control<platform::ListBox>(*windows.menu, "playList"),
                control<platform::FlatButton>(*windows.menu, "playStopButton"),
                control<QCheckBox>(*windows.menu, "replayAll"),
                control<QLineEdit>(*windows.menu, "suggestionEdit")};
    }
};

} // namespace

// No click can land on two controls at once.
TEST_F(MenuLayout, NoTwoClickableControlsOverlap)
{
    const auto controls = clickable();
    // Starting j at i + 1 compares each pair once and no control with itself, 78 pairs for 13
    // controls. geometry() is relative to the parent widget, so the comparison relies on the
    // controls sharing one parent. Rectangles that only touch do not intersect.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " overlaps " << controls[j]->objectName().toStdString();
}

// The designed places of the controls, by control name.
TEST_F(MenuLayout, ControlsSitWhereDesigned)
{
    const struct {
        const char *name;
        // x, y, width and height within the parent: tranceButton covers x 296 to 488 and y 40 to
        // 80, so energyButton at y 88 leaves a gap of seven pixels.
        QRect place;
    } rows[] = {
        {"tranceButton", {296, 40, 193, 41}},       {"energyButton", {296, 88, 193, 41}},
        {"meditationButton", {296, 136, 193, 41}},  {"playSoundButton", {240, 88, 49, 41}},
        {"stopSoundButton", {496, 88, 49, 41}},     {"licenceButton", {296, 472, 81, 33}},
        {"windowColourButton", {384, 472, 81, 33}}, {"buttonColourButton", {480, 472, 81, 33}},
        {"portrait", {48, 40, 177, 201}},           {"bullPicture", {552, 32, 225, 193}},
        {"folderTree", {24, 248, 345, 113}},        {"playList", {416, 248, 361, 113}},
        {"playStopButton", {208, 376, 89, 33}},     {"trackName", {416, 384, 369, 19}},
        {"replayAll", {512, 408, 113, 17}},         {"suggestionEdit", {17, 434, 761, 21}},
    };
    for (const auto &row : rows) {
        // Searched as plain QWidget because the rows mix widget types. A missing name ends the
        // test before the null pointer is used, whereas a wrong place is reported and the loop
        // goes on.
        auto *w = windows.menu->findChild<QWidget *>(QString::fromLatin1(row.name));
        ASSERT_NE(w, nullptr) << row.name;
        EXPECT_EQ(w->geometry(), row.place) << row.name;
    }
    EXPECT_EQ(windows.menu->windowTitle(), QStringLiteral("Menu"));
    EXPECT_EQ(windows.menu->size(), QSize(788, 541));
    EXPECT_EQ(windows.menu->colour(), platform::colours::menuHighlight);
    EXPECT_EQ(control<platform::FlatButton>(*windows.menu, "playStopButton")->caption(), QStringLiteral("Play"));
    EXPECT_EQ(control<platform::Label>(*windows.menu, "elapsedTime")->caption(), QStringLiteral("00:00"));
    EXPECT_FALSE(control<QCheckBox>(*windows.menu, "replayAll")->isChecked());
}

// Focus moves through the text box, the list, the tree and the check box; buttons never
// take it, and the text box has it when the window is first shown.
TEST_F(MenuLayout, KeyboardFocusOrder)
{
    windows.menu->present();
    // Without an active window focusWidget() can be null, and the key clicks below need a widget
    // to go to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(windows.menu));
    // The first focus is given once the window is up.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == control<QLineEdit>(*windows.menu, "suggestionEdit"); }));
    // The order after the text box, which already has the focus; ending on it again shows that
    // four Tabs close the circle with no button in between.
    QWidget *expected[] = {control<platform::ListBox>(*windows.menu, "playList"),
                           control<platform::FolderTree>(*windows.menu, "folderTree"),
                           control<QCheckBox>(*windows.menu, "replayAll"),
                           control<QLineEdit>(*windows.menu, "suggestionEdit")};
    for (QWidget *next : expected) {
        // Each Tab goes to whichever widget has the focus now, so one wrong step can make the
        // later ones fail too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

// "Licence" shows the Licence window; hiding and showing the menu keeps what it holds.
TEST_F(MenuLayout, LicenceButtonAndReshow)
{
    windows.menu->present();
    QTest::mouseClick(control<platform::PanelButton>(*windows.menu, "licenceButton"), Qt::LeftButton, {},
                      QPoint(10, 10));
    EXPECT_TRUE(windows.licence->isVisible());
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("calm"));
    // The window is used again after close(), so closing must only hide it; deleting it on close
    // would break the calls below.
    windows.menu->close();
    EXPECT_FALSE(windows.menu->isVisible());
    windows.menu->present();
    EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), QStringLiteral("calm"));
}
