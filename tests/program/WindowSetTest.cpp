#include "menu/MenuWindow.h"
#include "platform/widgets/AppWindow.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "tests/support/Controls.h"
#include "tests/support/SettingsFileTest.h"
#include "tests/support/TestServices.h"
#include "windows/TitleWindow.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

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
