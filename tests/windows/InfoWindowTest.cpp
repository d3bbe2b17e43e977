#include "app/ProgramWindows.h"
#include "menu/Unit7.h"
#include "tests/support/TestServices.h"
#include "windows/Unit1.h"
#include "windows/Unit11.h"
#include "windows/Unit4.h"
#include "windows/Unit6.h"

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

using namespace platform;
using testing_support::AppTest;
using testing_support::ProgramTest;

namespace {

// One information window: the window, its "Close" button, and how the user opens it.
struct InfoWindow {
    const char *name;
    Form *window;
    PanelButton *close;
};

std::vector<InfoWindow> infoWindows()
{
    return {{"About", AboutBox, AboutBox->Panel2}, {"Help", Form6, Form6->Panel1}, {"Licence", Form11, Form11->Panel1}};
}

} // namespace

// Each window takes on the menu window's colour and gives its "Close" button the colour of
// the menu's first mode button, each time it is shown; the About box's panel follows the
// window. "Close" hides the window.
TEST_F(ProgramTest, InfoWindowsFollowTheMenuColours)
{
    Form7->setColor(clGreen);
    Form7->Panel1->setColor(clFuchsia);
    for (const InfoWindow &w : infoWindows()) {
        SCOPED_TRACE(w.name);
        w.window->Show();
        EXPECT_EQ(w.window->Color(), clGreen);
        EXPECT_EQ(w.close->Color(), clFuchsia);
        QTest::mouseClick(w.close, Qt::LeftButton, {}, QPoint(48, 12));
        EXPECT_FALSE(w.window->isVisible());
    }
    EXPECT_EQ(AboutBox->Panel1->Color(), clGreen);
    EXPECT_EQ(AboutBox->grab().toImage().pixelColor(AboutBox->Comments->mapTo(AboutBox, QPoint(0, 0))),
              toQColor(clGreen));
    EXPECT_TRUE(services.errors->messages.isEmpty()) << services.errors->messages.join('|').toStdString();
}

// A window recoloured while open keeps its colours; the next showing brings the new ones.
// The colours chosen in the menu reach the windows the same way.
TEST_F(ProgramTest, RecolouringWhileOpenWaitsForTheNextShowing)
{
    AboutBox->Show();
    services.colors->confirm(QColor(Qt::red));
    Form7->Panel10Click();
    services.colors->confirm(QColor(Qt::yellow));
    Form7->Panel11Click();
    EXPECT_EQ(AboutBox->Color(), clMenuHighlight);
    EXPECT_EQ(AboutBox->Panel2->Color(), clSkyBlue);
    AboutBox->Close();
    AboutBox->Show();
    EXPECT_EQ(AboutBox->Color(), clRed);
    EXPECT_EQ(AboutBox->Panel1->Color(), clRed);
    EXPECT_EQ(AboutBox->Panel2->Color(), TColor(0x00FFFF));
}

// With no settings file the windows open in the menu's designed colours (clMenuHighlight,
// clSkyBlue buttons), not their own (the About box was designed clSkyBlue); with a file,
// in the saved ones.
TEST_F(AppTest, InfoWindowColoursFromTheSettings)
{
    const struct {
        const char *file;
        TColor window, button;
    } cases[] = {
        {nullptr, clMenuHighlight, clSkyBlue},
        {"[Form7]\nColor=255\n[Form7Panel1.]\nColor=65280\n[Form7Panel2.]\nColor=0\n", clRed, clLime},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        if (c.file) {
            QFile f(services.folder + QStringLiteral("trance.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        createProgramWindows(app());
        EXPECT_EQ(AboutBox->Color(), clSkyBlue); // designed, until shown
        for (const InfoWindow &w : infoWindows()) {
            w.window->Show();
            EXPECT_EQ(w.window->Color(), c.window) << w.name;
            EXPECT_EQ(w.close->Color(), c.button) << w.name;
        }
        app().destroyForms();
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
        {AboutBox->Panel1, {8, 8, 281, 161}},       {AboutBox->ProgramIcon, {8, 8, 65, 57}},
        {AboutBox->Panel2, {105, 180, 97, 25}},     {Form6->Panel1, {264, 344, 97, 25}},
        {Form11->Memo1, {16, 16, 513, 393}},        {Form11->Panel1, {248, 424, 97, 25}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(r.control->geometry(), r.place) << r.control->objectName().toStdString();
    AboutBox->ensurePolished(); // its labels take their sizes as the box is about to be shown
    EXPECT_EQ(AboutBox->ProductName->pos(), QPoint(96, 8));
    EXPECT_EQ(AboutBox->Version->pos(), QPoint(104, 64));
    EXPECT_EQ(AboutBox->Comments->geometry().center().x(), 72 + 119 / 2);
    EXPECT_EQ(AboutBox->Comments->geometry().top(), 136);
    for (Label *l : {AboutBox->ProductName, AboutBox->Version, AboutBox->Copyright, AboutBox->Comments}) {
        EXPECT_TRUE(QRect(QPoint(2, 2), AboutBox->Panel1->size() - QSize(4, 4)).contains(l->geometry()))
            << l->objectName().toStdString() << " leaves its panel";
        const QRect text = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 1000), Qt::TextWordWrap,
                                                               Label::displayText(l->Caption()));
        EXPECT_LE(text.height(), l->height()) << l->objectName().toStdString() << " cuts its text";
        EXPECT_LE(text.width(), l->width()) << l->objectName().toStdString() << " cuts its text";
    }
    EXPECT_EQ(AboutBox->ProductName->Caption(), QStringLiteral("Programme          Mirvane \"Solenne\" "));
    EXPECT_EQ(AboutBox->Version->Caption(), QStringLiteral("V 1.0"));
    EXPECT_EQ(AboutBox->Comments->Caption(), QStringLiteral("Programme for relaxation."));
    ASSERT_NE(AboutBox->ProgramIcon->picture(), nullptr);
    EXPECT_EQ(AboutBox->ProgramIcon->picture()->size(), QSize(32, 32));
    EXPECT_EQ(AboutBox->size(), QSize(298, 213));
    EXPECT_EQ(Form11->Memo1->toPlainText(), QStringLiteral("Demo"));
    EXPECT_TRUE(Form11->Memo1->isReadOnly());
    EXPECT_EQ(Form11->Memo1->palette().color(QPalette::Base), toQColor(clSkyBlue));
    EXPECT_EQ((QStringList{AboutBox->Caption(), Form6->Caption(), Form11->Caption()}),
              (QStringList{"About Program", "Help", "Licence"}));
}

// The help explains the modes and warns about the flicker and the way out of a mode.
TEST_F(ProgramTest, HelpTextWarnsAboutTheFlicker)
{
    const QString text = Form6->Memo1->toPlainText();
    for (const char *needed : {"photosensitive epilepsy", "2 to 8 times per second", "Escape or a click",
                               "Trance relaxation", "Replay all", "Color form", "trance.ini"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(needed))) << needed;
    EXPECT_TRUE(Form6->Memo1->isReadOnly());
    EXPECT_LT(Form6->Memo1->geometry().bottom(), Form6->Panel1->geometry().top());
}

// Every information window opens wholly inside the work area, whatever its designed place and
// size, and one made smaller than its controls scrolls to all of them.
TEST_F(ProgramTest, InfoWindowsStayReachable)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Form1->Show(); // they open from it, and it has its frame by then
    for (const InfoWindow &w : infoWindows()) {
        w.window->Show();
        EXPECT_TRUE(area.contains(w.window->frameGeometry())) << w.name;
    }
    EXPECT_EQ(Form6->frameGeometry().topLeft(), area.topLeft());
    EXPECT_EQ(Form11->pos(), QPoint(190, 30));

    for (Form *window : {(Form *)Form6, (Form *)Form11}) {
        window->resize(200, 150);
        auto *scroll = window->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        QCoreApplication::processEvents();
        EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0) << window->Caption().toStdString();
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << window->Caption().toStdString();
        scroll->ensureWidgetVisible(window == Form6 ? Form6->Panel1 : Form11->Panel1);
        PanelButton *close = window == Form6 ? Form6->Panel1 : Form11->Panel1;
        EXPECT_TRUE(scroll->viewport()->rect().contains(close->mapTo(scroll->viewport(), close->rect().center())));
    }
}

// The whole help text fits its box: nobody has to find a scroll bar to read the warning.
TEST_F(ProgramTest, HelpTextFitsItsBox)
{
    Form6->Show();
    QTextDocument *doc = Form6->Memo1->document();
    doc->setTextWidth(Form6->Memo1->viewport()->width());
    EXPECT_LE(doc->size().height(), Form6->Memo1->viewport()->height());
}
