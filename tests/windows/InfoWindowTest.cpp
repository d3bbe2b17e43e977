#include "menu/MenuWindow.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "tests/support/Controls.h"
#include "tests/support/TestServices.h"
#include "windows/AboutBox.h"
#include "windows/HelpWindow.h"
#include "windows/LicenceWindow.h"
#include "windows/TitleWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

using testing_support::control;

using namespace platform;
using testing_support::AppTest;
using testing_support::ProgramTest;

namespace {

// One information window: the window, its "Close" button, and how the user opens it.
struct InfoWindowCase {
    const char *name;
    AppWindow *window;
    PanelButton *close;
};

std::vector<InfoWindowCase> infoWindows(const ProgramWindows &windows)
{
    return {{"About", windows.about, windows.about->closeButton},
            {"Help", windows.help, windows.help->closeButton},
            {"Licence", windows.licence, windows.licence->closeButton}};
}

} // namespace

// Each window takes on the menu window's colour and gives its "Close" button the colour of
// the menu's first mode button, each time it is shown; the About box's panel follows the
// window. "Close" hides the window.
TEST_F(ProgramTest, InfoWindowsFollowTheMenuColours)
{
    windows.menu->setColour(colours::green);
    control<platform::PanelButton>(*windows.menu, "tranceButton")->setColour(colours::fuchsia);
    for (const InfoWindowCase &w : infoWindows(windows)) {
        SCOPED_TRACE(w.name);
        w.window->present();
        EXPECT_EQ(w.window->colour(), colours::green);
        EXPECT_EQ(w.close->colour(), colours::fuchsia);
        QTest::mouseClick(w.close, Qt::LeftButton, {}, QPoint(48, 12));
        EXPECT_FALSE(w.window->isVisible());
    }
    EXPECT_EQ(windows.about->panel->colour(), colours::green);
    EXPECT_EQ(windows.about->grab().toImage().pixelColor(windows.about->comments->mapTo(windows.about, QPoint(0, 0))),
              toQColor(colours::green));
    EXPECT_TRUE(services.errors->messages.isEmpty()) << services.errors->messages.join('|').toStdString();
}

// A window recoloured while open keeps its colours; the next showing brings the new ones.
// The colours chosen in the menu reach the windows the same way.
TEST_F(ProgramTest, RecolouringWhileOpenWaitsForTheNextShowing)
{
    windows.about->present();
    services.colourChooser->confirm(QColor(Qt::red));
    windows.menu->chooseWindowColour();
    services.colourChooser->confirm(QColor(Qt::yellow));
    windows.menu->chooseButtonColour();
    EXPECT_EQ(windows.about->colour(), colours::menuHighlight);
    EXPECT_EQ(windows.about->closeButton->colour(), colours::skyBlue);
    windows.about->close();
    windows.about->present();
    EXPECT_EQ(windows.about->colour(), colours::red);
    EXPECT_EQ(windows.about->panel->colour(), colours::red);
    EXPECT_EQ(windows.about->closeButton->colour(), Colour(0x00FFFF));
}

// With no settings file the windows open in the menu's designed colours (colours::menuHighlight,
// colours::skyBlue buttons), not their own (the About box was designed colours::skyBlue); with a file,
// in the saved ones.
TEST_F(AppTest, InfoWindowColoursFromTheSettings)
{
    const struct {
        const char *file;
        Colour window, button;
    } cases[] = {
        {nullptr, colours::menuHighlight, colours::skyBlue},
        {"[Form7]\nColor=255\n[Form7Panel1.]\nColor=65280\n[Form7Panel2.]\nColor=0\n", colours::red, colours::lime},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        if (c.file) {
            QFile f(services.folder + QStringLiteral("trance.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        createProgramWindows(app(), windows);
        EXPECT_EQ(windows.about->colour(), colours::skyBlue); // designed, until shown
        for (const InfoWindowCase &w : infoWindows(windows)) {
            w.window->present();
            EXPECT_EQ(w.window->colour(), c.window) << w.name;
            EXPECT_EQ(w.close->colour(), c.button) << w.name;
        }
        app().destroyWindows();
    }
}

// The controls sit where designed; the About box's texts stay inside its panel and the
// built-in 32 x 32 bitmap is there; the Licence text box holds "Demo" and cannot be edited.
TEST_F(ProgramTest, InfoWindowLayouts)
{
    const struct {
        QWidget *control;
        QRect place;
    } rows[] = {
        {windows.about->panel, {8, 8, 281, 161}},           {windows.about->programIcon, {8, 8, 65, 57}},
        {windows.about->closeButton, {105, 180, 97, 25}},   {windows.help->closeButton, {264, 344, 97, 25}},
        {windows.licence->licenceText, {16, 16, 513, 393}}, {windows.licence->closeButton, {248, 424, 97, 25}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(r.control->geometry(), r.place) << r.control->objectName().toStdString();
    windows.about->ensurePolished(); // its labels take their sizes as the box is about to be shown
    EXPECT_EQ(windows.about->productName->pos(), QPoint(96, 8));
    EXPECT_EQ(windows.about->version->pos(), QPoint(104, 64));
    EXPECT_EQ(windows.about->comments->geometry().center().x(), 72 + 119 / 2);
    EXPECT_EQ(windows.about->comments->geometry().top(), 136);
    for (Label *l :
         {windows.about->productName, windows.about->version, windows.about->copyright, windows.about->comments}) {
        EXPECT_TRUE(QRect(QPoint(2, 2), windows.about->panel->size() - QSize(4, 4)).contains(l->geometry()))
            << l->objectName().toStdString() << " leaves its panel";
        const QRect text = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 1000), Qt::TextWordWrap,
                                                                Label::displayText(l->caption()));
        EXPECT_LE(text.height(), l->height()) << l->objectName().toStdString() << " cuts its text";
        EXPECT_LE(text.width(), l->width()) << l->objectName().toStdString() << " cuts its text";
    }
    EXPECT_EQ(windows.about->productName->caption(), QStringLiteral("Programme          Mirvane \"Solenne\" "));
    EXPECT_EQ(windows.about->version->caption(), QStringLiteral("V 1.0"));
    EXPECT_EQ(windows.about->comments->caption(), QStringLiteral("Programme for relaxation."));
    ASSERT_NE(windows.about->programIcon->picture(), nullptr);
    EXPECT_EQ(windows.about->programIcon->picture()->size(), QSize(32, 32));
    EXPECT_EQ(windows.about->size(), QSize(298, 213));
    EXPECT_EQ(windows.licence->licenceText->toPlainText(), QStringLiteral("Demo"));
    EXPECT_TRUE(windows.licence->licenceText->isReadOnly());
    EXPECT_EQ(windows.licence->licenceText->palette().color(QPalette::Base), toQColor(colours::skyBlue));
    EXPECT_EQ((QStringList{windows.about->windowTitle(), windows.help->windowTitle(), windows.licence->windowTitle()}),
              (QStringList{"About Program", "Help", "Licence"}));
}

// The help explains the modes and warns about the flicker and the way out of a mode, and
// names the settings file this copy really uses (beside it, or the user's when installed).
TEST_F(ProgramTest, HelpTextWarnsAboutTheFlicker)
{
    const QString text = windows.help->helpText->toPlainText();
    for (const char *needed : {"photosensitive epilepsy", "2 to 8 times per second", "Escape or a click",
                               "Trance relaxation", "Replay all", "Color form", "trance.ini"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(needed))) << needed;
    EXPECT_TRUE(text.contains(services.folder + QStringLiteral("trance.ini"))) << text.toStdString();
    EXPECT_TRUE(windows.help->helpText->isReadOnly());
    EXPECT_LT(windows.help->helpText->geometry().bottom(), windows.help->closeButton->geometry().top());
}

// Every information window opens wholly inside the work area, whatever its designed place and
// size, and one made smaller than its controls scrolls to all of them.
TEST_F(ProgramTest, InfoWindowsStayReachable)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    windows.title->present(); // they open from it, and it has its frame by then
    for (const InfoWindowCase &w : infoWindows(windows)) {
        w.window->present();
        EXPECT_TRUE(area.contains(w.window->frameGeometry())) << w.name;
    }
    EXPECT_EQ(windows.help->frameGeometry().topLeft(), area.topLeft());
    EXPECT_EQ(windows.licence->pos(), QPoint(190, 30));

    for (AppWindow *window : {(AppWindow *)windows.help, (AppWindow *)windows.licence}) {
        window->resize(200, 150);
        auto *scroll = window->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        QCoreApplication::processEvents();
        EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0) << window->windowTitle().toStdString();
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << window->windowTitle().toStdString();
        scroll->ensureWidgetVisible(window == windows.help ? windows.help->closeButton : windows.licence->closeButton);
        PanelButton *close = window == windows.help ? windows.help->closeButton : windows.licence->closeButton;
        EXPECT_TRUE(scroll->viewport()->rect().contains(close->mapTo(scroll->viewport(), close->rect().center())));
    }
}

// The About box is centred on the screen by its frame, as the user sees it, not by its
// client area.
TEST_F(ProgramTest, AboutBoxCentredByItsFrame)
{
    windows.title->present(); // it opens from the title window, which has its frame by then
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.title));
    ASSERT_NE(windows.title->frameGeometry(), windows.title->geometry()) << "no frames on this platform";
    windows.about->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.about));
    const QRect screen = windows.about->screen()->geometry();
    const QRect frame = windows.about->frameGeometry();
    EXPECT_NE(frame, windows.about->geometry());
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << frame.x() << "," << frame.y();
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1) << frame.x() << "," << frame.y();
}

// The whole help text fits its box: nobody has to find a scroll bar to read the warning.
TEST_F(ProgramTest, HelpTextFitsItsBox)
{
    windows.help->present();
    QTextDocument *doc = windows.help->helpText->document();
    doc->setTextWidth(windows.help->helpText->viewport()->width());
    EXPECT_LE(doc->size().height(), windows.help->helpText->viewport()->height());
}
