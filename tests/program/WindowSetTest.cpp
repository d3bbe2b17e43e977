#include "platform/widgets/AppWindow.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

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
