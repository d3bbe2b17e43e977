// The mode's picture and sound: looked up in the working directory, and what a missing or
// broken picture does to the rest of a start.

#include "menu/MenuWindow.h"
#include "platform/media/JpegPicture.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "testing/JpegFixtures.h"
#include "tests/stimulation/StimulationFixture.h"
#include "tests/support/Controls.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using testing_support::control;

using namespace platform;
using testing_support::StimulationTest;

namespace {

QRgb centreOfPictureWindow(const ProgramWindows &windows)
{
    const QImage shot = windows.picture->grab().toImage();
    return shot.pixel(shot.width() / 2, shot.height() / 2);
}

bool near(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) < 24 && std::abs(qGreen(a) - b.green()) < 24
           && std::abs(qBlue(a) - b.blue()) < 24;
}

} // namespace

using ModeMedia = StimulationTest;

// With no media at all a mode still starts: the built-in picture, flicker, text and the
// sound call with its name (the player decides what is heard).
TEST_F(ModeMedia, StartsWithoutAnyMediaFiles)
{
    Picture *builtIn = windows.picture->picture->picture();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->size(), QSize(800, 600));
    press(control<platform::PanelButton>(*windows.menu, "energyButton"));
    EXPECT_EQ(windows.picture->picture->picture(), builtIn);
    EXPECT_EQ(windows.picture->picture->mode(), PictureView::Mode::Stretch);
    EXPECT_EQ(windows.picture->suggestionLine->caption(), kDigitRow);
    EXPECT_EQ(services.sound->calls, QStringList{"2.wav"});
    advance(60);
    EXPECT_EQ(windows.overlay->colour(), colours::green);
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// The mode's picture from the working directory replaces the one shown, stretched over the
// whole window; a folder of that name is no picture and changes nothing.
TEST_F(ModeMedia, PictureFromTheWorkingDirectoryStretched)
{
    writeFile(QStringLiteral("1.jpg"), jpegOf(40, 30, Qt::yellow));
    QDir().mkdir(QStringLiteral("3.jpg"));
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    ASSERT_EQ(windows.picture->picture->picture()->size(), QSize(40, 30));
    const QImage shot = windows.picture->grab().toImage();
    for (QPoint p : {QPoint(2, 2), QPoint(shot.width() - 3, shot.height() - 3), QPoint(shot.width() / 2, 700)})
        EXPECT_TRUE(near(shot.pixel(p), Qt::yellow)) << p.x() << "," << p.y();

    Picture *yellow = windows.picture->picture->picture();
    press(control<platform::PanelButton>(*windows.menu, "meditationButton"));
    EXPECT_EQ(windows.picture->picture->picture(), yellow);
    EXPECT_EQ(services.sound->calls, (QStringList{"1.wav", "3.wav"}));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// A picture that exists but cannot be loaded: its error, and the rest of that start is
// skipped (no stretching, no text cycle, no sound); the windows are up, the overlay red and
// flickering, the previous picture kept.
TEST_F(ModeMedia, BrokenPictureSkipsTheRestOfTheStart)
{
    writeFile(QStringLiteral("1.jpg"), QByteArray("this is no picture"));
    Picture *builtIn = windows.picture->picture->picture();
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    EXPECT_EQ(services.errors->messages, QStringList{"JPEG error #53."});
    EXPECT_TRUE(windows.picture->isVisible());
    EXPECT_TRUE(windows.overlay->isVisible());
    EXPECT_EQ(windows.overlay->colour(), colours::red);
    EXPECT_EQ(windows.picture->picture->picture(), builtIn);
    EXPECT_EQ(windows.picture->picture->mode(), PictureView::Mode::Center);
    EXPECT_EQ(windows.picture->suggestionLine->caption(), QString());
    EXPECT_TRUE(services.sound->calls.isEmpty());
    advance(225);
    EXPECT_EQ(windows.overlay->colour(), colours::green);
    advance(1000);
    EXPECT_EQ(windows.picture->suggestionLine->caption(), QString()) << "a text cycle ran";

    // A good picture shown before stays when the next mode's picture fails.
    writeFile(QStringLiteral("2.jpg"), jpegOf(40, 30, Qt::cyan));
    writeFile(QStringLiteral("3.jpg"), QByteArray::fromHex("FFD8FFD9"));
    press(control<platform::PanelButton>(*windows.menu, "energyButton"));
    Picture *cyan = windows.picture->picture->picture();
    press(control<platform::PanelButton>(*windows.menu, "meditationButton"));
    EXPECT_EQ(windows.picture->picture->picture(), cyan);
    EXPECT_EQ(services.errors->messages, (QStringList{"JPEG error #53.", "JPEG error #51."}));
    EXPECT_EQ(services.sound->calls, QStringList{"2.wav"});
}

// A 108-megapixel photograph (12000 x 9000, as a phone takes them) is no reason to refuse a
// mode: the start runs to its end, and the picture draws, decoded at the screen's size.
TEST_F(ModeMedia, BigPhotographStartsItsMode)
{
    writeFile(QStringLiteral("1.jpg"), jpeg_fixtures::encodeBigTwoBands(12000, 9000));
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    EXPECT_TRUE(services.errors->messages.isEmpty()) << services.errors->messages.join('|').toStdString();
    ASSERT_EQ(windows.picture->picture->picture()->size(), QSize(12000, 9000));
    EXPECT_EQ(windows.picture->suggestionLine->caption(), kDigitRow);
    EXPECT_EQ(services.sound->calls, QStringList{"1.wav"});
    paintPictureWindow();
    EXPECT_TRUE(services.errors->messages.isEmpty()) << services.errors->messages.join('|').toStdString();
    const QImage shot = windows.picture->grab().toImage();
    EXPECT_TRUE(near(shot.pixel(shot.width() / 2, 2), Qt::red));
    EXPECT_TRUE(near(shot.pixel(shot.width() / 2, shot.height() - 3), Qt::blue));
}

// The file is read with others' writing denied: a writer holding the lock makes the load
// fail with the file's full path and the system's reason.
TEST_F(ModeMedia, PictureLockedByAWriterCannotBeOpened)
{
    writeFile(QStringLiteral("1.jpg"), jpegOf(40, 30, Qt::yellow));
    const int fd = ::open("1.jpg", O_RDWR);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    ::close(fd);
    EXPECT_EQ(services.errors->messages,
              QStringList{QStringLiteral("Cannot open file \"%1\". Resource temporarily unavailable.")
                              .arg(QFileInfo(QStringLiteral("1.jpg")).absoluteFilePath())});
    EXPECT_TRUE(services.sound->calls.isEmpty());
}

// A zero-byte picture loads and the start runs to its end; its first drawing reports error
// 42 once, later repaints nothing more, and each new start decodes it afresh.
TEST_F(ModeMedia, ZeroBytePictureReportsOnceAtFirstDrawing)
{
    writeFile(QStringLiteral("1.jpg"), QByteArray());
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    EXPECT_TRUE(services.errors->messages.isEmpty());
    EXPECT_EQ(windows.picture->suggestionLine->caption(), kDigitRow);
    EXPECT_EQ(services.sound->calls, QStringList{"1.wav"});
    paintPictureWindow();
    EXPECT_EQ(services.errors->messages, QStringList{"JPEG error #42."});
    paintPictureWindow();
    advance(450); // the text line repaints over the picture
    paintPictureWindow();
    EXPECT_EQ(services.errors->messages.size(), 1);
    EXPECT_TRUE(near(centreOfPictureWindow(windows), QColor(Qt::blue)))
        << "a picture that draws nothing shows the window";

    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    paintPictureWindow();
    EXPECT_EQ(services.errors->messages, (QStringList{"JPEG error #42.", "JPEG error #42."}));
}

// "Play" loops the middle mode's sound whichever mode ran last; "Stop" silences it and
// leaves the windows and the flicker alone; a later start plays its own sound again.
TEST_F(ModeMedia, PlayAndStopButtons)
{
    press(control<platform::PanelButton>(*windows.menu, "meditationButton"));
    press(control<platform::PanelButton>(*windows.menu, "playSoundButton"));
    press(control<platform::PanelButton>(*windows.menu, "stopSoundButton"));
    EXPECT_EQ(services.sound->calls, (QStringList{"3.wav", "2.wav", ""}));
    EXPECT_TRUE(windows.overlay->isVisible());
    EXPECT_TRUE(windows.picture->isVisible());
    advance(125);
    EXPECT_EQ(windows.overlay->colour(), colours::green);
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    EXPECT_EQ(services.sound->calls.last(), QStringLiteral("1.wav"));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// Beyond the working directory the mode files come from the mode folders, in their order and
// file by file: the working directory's file wins, then the first folder holding one (a
// folder of that name holds nothing); a file found nowhere keeps its bare name.
TEST_F(ModeMedia, ModeFilesFromTheModeFoldersFileByFile)
{
    QDir().mkpath(QStringLiteral("user/1.wav")); // a folder, no sound
    QDir().mkpath(QStringLiteral("system"));
    writeFile(QStringLiteral("user/2.jpg"), jpegOf(20, 10, Qt::blue));
    writeFile(QStringLiteral("system/1.jpg"), jpegOf(40, 30, Qt::yellow));
    writeFile(QStringLiteral("system/1.wav"), QByteArray("sound"));
    writeFile(QStringLiteral("system/2.wav"), QByteArray("sound"));
    writeFile(QStringLiteral("2.wav"), QByteArray("sound"));
    const QString user = QDir::currentPath() + QStringLiteral("/user/");
    const QString system = QDir::currentPath() + QStringLiteral("/system/");
    app().services().modeFolders = {user, system};

    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    EXPECT_EQ(windows.picture->picture->picture()->size(), QSize(40, 30));
    press(control<platform::PanelButton>(*windows.menu, "energyButton"));
    EXPECT_EQ(windows.picture->picture->picture()->size(), QSize(20, 10));
    press(control<platform::PanelButton>(*windows.menu, "meditationButton"));
    EXPECT_EQ(windows.picture->picture->picture()->size(), QSize(20, 10)); // no 3.jpg anywhere
    press(control<platform::PanelButton>(*windows.menu, "playSoundButton"));
    EXPECT_EQ(services.sound->calls, (QStringList{system + "1.wav", "2.wav", "3.wav", "2.wav"}));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}
