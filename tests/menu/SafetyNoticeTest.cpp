// The flashing-light notice before the first mode start of a settings file's life, and how
// its answer is kept in the settings file.

#include "menu/MenuWindow.h"
#include "program/ProgramWindows.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "tests/support/Controls.h"
#include "tests/support/SettingsFileTest.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using testing_support::control;

using namespace platform;

namespace {

class SafetyNotice : public testing_support::SettingsFileTest {
protected:
    static void press(PanelButton *button) { emit button->clicked(); }
    bool modeRunning() const { return windows.overlay->isVisible() || windows.picture->isVisible(); }
    int asked() const { return int(services.confirms->titles.size()); }
};

using testing_support::kFirstRunFile;

} // namespace

// The first start asks, in the program's own box: its title, a text that warns and tells
// how to leave, "Start" and "Cancel". "Cancel" starts nothing (no window, no sound, no
// cycle) and asks again at the next start; a run that only cancelled saves the first-run
// file unchanged, with no trace of the notice.
TEST_F(SafetyNotice, FirstStartAsksAndCancelStartsNothing)
{
    start();
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    ASSERT_EQ(asked(), 1);
    EXPECT_EQ(services.confirms->titles.first(), QStringLiteral("Mirvane \"Solenne\""));
    EXPECT_EQ(services.confirms->buttons.first(), (QStringList{"Start", "Cancel"}));
    const QString text = services.confirms->texts.first();
    EXPECT_TRUE(text.contains(QStringLiteral("Escape"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("epilepsy"))) << text.toStdString();
    EXPECT_FALSE(modeRunning());
    EXPECT_TRUE(services.sound->calls.isEmpty());
    EXPECT_FALSE(windows.stimulation->redPhaseTimer().enabled());
    EXPECT_FALSE(windows.stimulation->digitRowTimer().enabled());

    press(control<platform::PanelButton>(*windows.menu, "energyButton"));
    EXPECT_EQ(asked(), 2);
    EXPECT_FALSE(modeRunning());
    EXPECT_FALSE(windows.menu->flickerAcknowledged());
    EXPECT_EQ(end(), kFirstRunFile);
    EXPECT_TRUE(services.errors->messages.isEmpty()) << services.errors->messages.join('|').toStdString();
}

// "Start" starts the mode that asked; later starts of that run and of the next run do not
// ask, and the answer is saved as one "[safety]" section after the other settings.
TEST_F(SafetyNotice, StartStartsTheModeAndIsRemembered)
{
    start();
    services.confirms->answers = {true};
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    EXPECT_EQ(asked(), 1);
    EXPECT_TRUE(windows.overlay->isVisible());
    EXPECT_TRUE(windows.picture->isVisible());
    EXPECT_EQ(services.sound->calls, QStringList{"1.wav"});
    press(control<platform::PanelButton>(*windows.menu, "energyButton"));
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(end(), kFirstRunFile + "[safety]\nacknowledged=1\n");

    start();
    EXPECT_TRUE(windows.menu->flickerAcknowledged());
    press(control<platform::PanelButton>(*windows.menu, "meditationButton"));
    EXPECT_EQ(asked(), 1);
    EXPECT_TRUE(windows.overlay->isVisible());
    const QByteArray second = end();
    EXPECT_TRUE(second.endsWith("[Form7Panel11.]\nColor=15780518\n[safety]\nacknowledged=1\n")) << second.constData();
    EXPECT_EQ(second.count("acknowledged"), 1);
}

// What a stored file says: the key, in any case, holding a non-zero integer, means
// acknowledged, and never asks; a file of an earlier version (no key), a zero or a text that
// is no number asks. Lines the program does not know are kept either way, and a cancelled
// notice adds nothing.
TEST_F(SafetyNotice, StoredAnswer)
{
    const struct {
        const char *stored;
        bool acknowledged;
        const char *savedFrom; // how the saved file begins: nullptr, as stored
    } cases[] = {
        {"[safety]\nacknowledged=1\n", true, nullptr},
        {"[Safety]\nAcknowledged=1\n", true, nullptr},
        {"[safety]\nacknowledged=0x1\n", true, "[safety]\nacknowledged=1\n"},
        {"[safety]\nacknowledged=0\n", false, nullptr},
        {"[safety]\nacknowledged=yes\n", false, nullptr},
        {"; an earlier version's file\n[Window]\nLeft=10\n[tool]\nvolume=3\n", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        services.confirms->titles.clear();
        start(QByteArray(c.stored));
        EXPECT_EQ(windows.menu->flickerAcknowledged(), c.acknowledged);
        press(control<platform::PanelButton>(*windows.menu, "tranceButton")); // cancelled if asked
        EXPECT_EQ(asked(), c.acknowledged ? 0 : 1);
        EXPECT_EQ(modeRunning(), c.acknowledged);
        const QByteArray saved = end();
        EXPECT_TRUE(saved.startsWith(c.savedFrom ? c.savedFrom : c.stored)) << saved.constData();
        EXPECT_EQ(saved.count("cknowledged"), QByteArray(c.stored).count("cknowledged")) << saved.constData();
    }
}

// "Play" loops the middle mode's sound without any window: no flicker, so no notice.
TEST_F(SafetyNotice, PlayNeedsNoNotice)
{
    start();
    press(control<platform::PanelButton>(*windows.menu, "playSoundButton"));
    EXPECT_EQ(asked(), 0);
    EXPECT_EQ(services.sound->calls, QStringList{"2.wav"});
    EXPECT_EQ(end(), kFirstRunFile);
}
