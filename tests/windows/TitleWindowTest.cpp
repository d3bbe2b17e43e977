#include "menu/Unit7.h"
#include "tests/support/TestServices.h"
#include "windows/Unit1.h"
#include "windows/Unit4.h"
#include "windows/Unit6.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ProgramTest;

namespace {

class TitleWindow : public ProgramTest {
protected:
    void showTitle()
    {
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }
    QRect workArea() const { return Form1->screen()->availableGeometry(); }
};

} // namespace

// The blend keeps the designed place and size for eight seconds; at its end the window
// fills the work area.
TEST_F(TitleWindow, BlendsInThenFillsTheWorkArea)
{
    showTitle();
    EXPECT_EQ(Form1->size(), QSize(790, 543));
    EXPECT_LT(Form1->windowOpacity(), 0.1);
    services.clock->advance(4000);
    EXPECT_NEAR(Form1->windowOpacity(), 0.5, 0.05);
    EXPECT_EQ(Form1->size(), QSize(790, 543));
    services.clock->advance(4000);
    EXPECT_DOUBLE_EQ(Form1->windowOpacity(), 1.0);
    EXPECT_EQ(Form1->frameGeometry(), workArea());
    EXPECT_TRUE(Form1->fitting());
    EXPECT_EQ(Form1->Image1->geometry(), Form1->rect());
}

// After the blend a resize or a move snaps back to the work area.
TEST_F(TitleWindow, ResizeAndMoveSnapBack)
{
    showTitle();
    services.clock->advance(TForm1::kBlendMs);
    Form1->resize(300, 200);
    EXPECT_EQ(Form1->frameGeometry(), workArea());
    Form1->move(50, 60);
    EXPECT_EQ(Form1->frameGeometry(), workArea());
}

// Each link shows its window (raising one already open) and never hides the title window.
TEST_F(TitleWindow, LinksShowTheirWindows)
{
    showTitle();
    const struct {
        platform::Label *link;
        platform::Form *window;
    } links[] = {{Form1->Label4, AboutBox}, {Form1->Label6, Form7}, {Form1->Label5, Form6}};
    for (const auto &l : links) {
        EXPECT_FALSE(l.window->isVisible());
        QTest::mouseClick(l.link, Qt::LeftButton, {}, l.link->rect().center());
        EXPECT_TRUE(l.window->isVisible()) << l.window->Caption().toStdString();
        QTest::mouseClick(l.link, Qt::LeftButton, {}, l.link->rect().center());
        EXPECT_TRUE(l.window->isVisible());
    }
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// Minimising the title window takes the program's other windows with it, and restoring
// brings them back without a second blend.
TEST_F(TitleWindow, MinimiseTakesEveryWindow)
{
    showTitle();
    services.clock->advance(TForm1::kBlendMs);
    Form7->Show();
    Form1->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(Form7->isVisible());
    Form1->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_DOUBLE_EQ(Form1->windowOpacity(), 1.0);
}
