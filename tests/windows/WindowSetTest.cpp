#include "platform/Form.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

using testing_support::ProgramTest;

// All seven windows exist once, hidden, in their fixed order, the title window first.
TEST_F(ProgramTest, WindowSetInOrder)
{
    QStringList captions;
    for (platform::Form *f : app().forms()) {
        captions << f->Caption();
        EXPECT_FALSE(f->isVisible()) << f->Caption().toStdString();
    }
    EXPECT_EQ(captions, (QStringList{"Mirvane ", "About Program", "Form2", "Form5", "Help", "Menu", "Licence"}));
    EXPECT_EQ(app().mainForm(), app().forms().front());
    EXPECT_EQ(app().title(), QStringLiteral("Mirvane \"Solenne\""));
    EXPECT_TRUE(services.errors->messages.isEmpty()) << services.errors->messages.join('|').toStdString();
}

// Closing any window but the title window only hides it; closing the title window ends.
TEST_F(ProgramTest, OnlyTheTitleWindowEndsTheProgram)
{
    const auto &forms = app().forms();
    for (size_t i = 1; i < forms.size(); ++i) {
        forms[i]->Show();
        forms[i]->Close();
        EXPECT_FALSE(forms[i]->isVisible());
        EXPECT_FALSE(app().terminated()) << forms[i]->Caption().toStdString();
    }
    forms[0]->Show();
    forms[0]->Close();
    EXPECT_TRUE(app().terminated());
}
