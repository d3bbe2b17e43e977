#include "menu/MenuWindow.h"
#include "platform/widgets/AppWindow.h"
#include "platform/widgets/PrepaintedPieces.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "resources/FirstFrames.h"
#include "tests/support/Controls.h"
#include "tests/support/SettingsFileTest.h"
#include "tests/support/TestServices.h"
#include "windows/HelpWindow.h"
#include "windows/TitleWindow.h"

#include <QFile>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

using testing_support::control;

using testing_support::ProgramTest;

// All seven windows exist once, hidden, in their fixed order, the title window first.
TEST_F(ProgramTest, WindowSetInOrder)
{
    QStringList titles;
    for (platform::AppWindow *w : app().windows()) {
        titles << w->windowTitle();
        EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
    }
    EXPECT_EQ(titles, (QStringList{"Mirvane ", "About Program", "Form2", "Form5", "Help", "Menu", "Licence"}));
    EXPECT_EQ(app().mainWindow(), app().windows().front());
    EXPECT_EQ(app().title(), QStringLiteral("Mirvane \"Solenne\""));
    EXPECT_TRUE(services.errors->messages.isEmpty()) << services.errors->messages.join('|').toStdString();
}

// Closing any window but the title window only hides it; closing the title window ends.
TEST_F(ProgramTest, OnlyTheTitleWindowEndsTheProgram)
{
    const auto &all = app().windows();
    for (size_t i = 1; i < all.size(); ++i) {
        all[i]->present();
        all[i]->close();
        EXPECT_FALSE(all[i]->isVisible());
        EXPECT_FALSE(app().terminated()) << all[i]->windowTitle().toStdString();
    }
    all[0]->present();
    all[0]->close();
    EXPECT_TRUE(app().terminated());
}

namespace {

class WindowsAfterTheFirstFrame : public testing_support::SettingsFileTest {};

struct EarlyEnd {
    const char *name;
    std::optional<QByteArray> before; // nothing: no settings file
    QByteArray after;
};

void PrintTo(const EarlyEnd &row, std::ostream *out) { *out << row.name; }

class RunEndedBeforeTheFirstFrame : public testing_support::SettingsFileTest,
                                    public ::testing::WithParamInterface<EarlyEnd> {};

struct ImageDifference {
    int pixels = 0;  // that differ at all
    int largest = 0; // difference of a colour channel, 0 to 255
};

ImageDifference differenceOf(const QImage &a, const QImage &b)
{
    ImageDifference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int channel =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            d.pixels += channel > 0;
            d.largest = std::max(d.largest, channel);
        }
    return d;
}

// The title window's first frame as the build drew it: the picture's copy with the texts' pieces.
QImage prepaintedFirstFrame()
{
    QImage frame = titleFirstFrame().copy();
    QPainter painter(&frame);
    for (const platform::PrepaintedPiece &piece : titleFirstFrameTexts())
        painter.drawImage(piece.at, piece.pixels);
    return frame;
}

} // namespace

// As the program starts: only the title window is made before its first frame, the settings
// file is read before it shows, and the others follow in their order once it has painted, the
// menu with what the file held when the title window showed.
TEST_F(WindowsAfterTheFirstFrame, SettingsReadBeforeTheTitleWindowShows)
{
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[tool]\nedit1=before\nlabel7=41\n");
    }
    createProgramWindowsAfterFirstFrame(app(), windows);
    ASSERT_EQ(app().windows().size(), 1u);
    EXPECT_EQ(windows.menu, nullptr);
    windows.title->openHelp(); // before the others exist: nothing, and no crash
    windows.title->openMenu();
    ASSERT_TRUE(QFile::remove(file()));

    app().mainWindow()->present();
    ASSERT_TRUE(QTest::qWaitFor([this] { return app().windows().size() == 7u; }, 30000));
    QStringList titles;
    for (platform::AppWindow *w : app().windows())
        titles << w->windowTitle();
    EXPECT_EQ(titles, (QStringList{"Mirvane ", "About Program", "Form2", "Form5", "Help", "Menu", "Licence"}));
    EXPECT_EQ(control<platform::Label>(*windows.menu, "startCount")->caption(), QStringLiteral("42"));
    EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), QStringLiteral("before"));
    EXPECT_NE(windows.stimulation, nullptr);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
    EXPECT_TRUE(end().contains("\nlabel7=42\n"));
}

// As the program starts, the title window's first frame shows its texts without a font: they
// are the pieces drawn at build time over the copy of its picture, and no label is made. Once
// that frame is out the labels take over, links and all, and in the fonts the build had (the
// tests run with them) they draw the very same pixels.
TEST_F(WindowsAfterTheFirstFrame, TitleTextsPrepaintedUntilTheLabelsTakeOver)
{
    createProgramWindowsAfterFirstFrame(app(), windows);
    TitleWindow *title = windows.title;
    EXPECT_TRUE(title->findChildren<platform::Label *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(title->aboutLink, nullptr);
    const QImage expected = prepaintedFirstFrame();
    ASSERT_NE(expected, titleFirstFrame()) << "no text was drawn into the first frame";
    const auto drawn = [title] { return title->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(drawn(), expected);

    title->present();
    ASSERT_TRUE(QTest::qWaitFor([this] { return app().windows().size() == 7u; }, 30000));
    EXPECT_TRUE(title->findChildren<platform::PrepaintedPieces *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(title->findChildren<platform::Label *>(QString(), Qt::FindDirectChildrenOnly).size(), 7);
    for (platform::Label *link : {title->aboutLink, title->menuLink, title->helpLink}) {
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->isVisible()) << link->objectName().toStdString();
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << link->objectName().toStdString();
    }
    ASSERT_EQ(title->size(), expected.size());
    // On X11 the screen then holds exactly the pixels drawn at build time; grabbed on the test
    // platform, the outlines of the 96 and 75 px texts come out with their edges shaded a
    // little otherwise. A text moved by a pixel, or in another face or size, differs by far more.
    const ImageDifference after = differenceOf(drawn(), expected);
    EXPECT_LE(after.largest, 32);
    EXPECT_LT(after.pixels, expected.width() * expected.height() / 100);
    QTest::mouseClick(title->helpLink, Qt::LeftButton, {}, title->helpLink->rect().center());
    EXPECT_TRUE(windows.help->isVisible());
}

// A run that ends before the title window's first frame, so before the menu window is made
// (closed at once, or a signal at the start), still counts its start; the rest of the file
// stays as it stood, and a counter that is no number is left alone, as the menu window leaves it.
TEST_P(RunEndedBeforeTheFirstFrame, CountsItsStart)
{
    const EarlyEnd &row = GetParam();
    if (row.before) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*row.before);
    }
    createProgramWindowsAfterFirstFrame(app(), windows);
    ASSERT_EQ(windows.menu, nullptr);
    EXPECT_EQ(end(), row.after);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RunEndedBeforeTheFirstFrame,
    ::testing::Values(EarlyEnd{"NoFile", std::nullopt, "[tool]\nlabel7=1\n"},
                      EarlyEnd{"Counted", QByteArray("[tool]\r\nedit1=calm\r\nlabel7=41\r\n[Form7]\r\nColor=5\r\n"),
                               "[tool]\r\nedit1=calm\r\nlabel7=42\r\n[Form7]\r\nColor=5\r\n"},
                      EarlyEnd{"Wraps", QByteArray("[tool]\nlabel7=2147483647\n"), "[tool]\nlabel7=-2147483648\n"},
                      EarlyEnd{"NoNumber", QByteArray("[tool]\nlabel7=many\n"), "[tool]\nlabel7=many\n"}),
    [](const ::testing::TestParamInfo<EarlyEnd> &info) { return std::string(info.param.name); });
