#include "menu/Unit7.h"
#include "tests/support/TestServices.h"
#include "windows/Unit11.h"

#include <QTest>
#include <gtest/gtest.h>

using testing_support::ProgramTest;

namespace {

class MenuLayout : public ProgramTest {
protected:
    // Every control a user can click or type into.
    std::vector<QWidget *> clickable() const
    {
        return {Form7->Panel1, Form7->Panel2, Form7->Panel3, Form7->Panel4, Form7->Panel5, Form7->Panel9,
                Form7->Panel10, Form7->Panel11, Form7->ShellTreeView1, Form7->ListBox1, Form7->SpeedButton1,
                Form7->CheckBox1, Form7->Edit1};
    }
};

} // namespace

// No click can land on two controls at once.
TEST_F(MenuLayout, NoTwoClickableControlsOverlap)
{
    const auto controls = clickable();
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " overlaps " << controls[j]->objectName().toStdString();
}

// The designed places of the controls, by designer name.
TEST_F(MenuLayout, ControlsSitWhereDesigned)
{
    const struct {
        const char *name;
        QRect place;
    } rows[] = {
        {"Panel1", {296, 40, 193, 41}},   {"Panel2", {296, 88, 193, 41}},   {"Panel3", {296, 136, 193, 41}},
        {"Panel4", {240, 88, 49, 41}},    {"Panel5", {496, 88, 49, 41}},    {"Panel9", {296, 472, 81, 33}},
        {"Panel10", {384, 472, 81, 33}},  {"Panel11", {480, 472, 81, 33}},  {"Image3", {48, 40, 177, 201}},
        {"Image2", {552, 32, 225, 193}},  {"ShellTreeView1", {24, 248, 345, 113}},
        {"ListBox1", {416, 248, 361, 113}}, {"SpeedButton1", {208, 376, 89, 33}},
        {"Label8", {416, 384, 369, 19}},  {"CheckBox1", {512, 408, 113, 17}}, {"Edit1", {17, 434, 761, 21}},
    };
    for (const auto &row : rows) {
        auto *w = Form7->findChild<QWidget *>(QString::fromLatin1(row.name));
        ASSERT_NE(w, nullptr) << row.name;
        EXPECT_EQ(w->geometry(), row.place) << row.name;
    }
    EXPECT_EQ(Form7->Caption(), QStringLiteral("Menu"));
    EXPECT_EQ(Form7->size(), QSize(788, 541));
    EXPECT_EQ(Form7->Color(), platform::clMenuHighlight);
    EXPECT_EQ(Form7->SpeedButton1->Caption(), QStringLiteral("Play"));
    EXPECT_EQ(Form7->Label9->Caption(), QStringLiteral("00:00"));
    EXPECT_FALSE(Form7->CheckBox1->isChecked());
}

// Focus moves through the text box, the list, the tree and the check box; buttons never
// take it, and the text box has it when the window is first shown.
TEST_F(MenuLayout, KeyboardFocusOrder)
{
    Form7->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form7));
    QTest::qWait(1); // the first focus is given once the window is up
    EXPECT_EQ(QApplication::focusWidget(), Form7->Edit1);
    QWidget *expected[] = {Form7->ListBox1, Form7->ShellTreeView1, Form7->CheckBox1, Form7->Edit1};
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

// "Licence" shows the Licence window; hiding and showing the menu keeps what it holds.
TEST_F(MenuLayout, LicenceButtonAndReshow)
{
    Form7->Show();
    QTest::mouseClick(Form7->Panel9, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(Form11->isVisible());
    Form7->Edit1->setText(QStringLiteral("calm"));
    Form7->Close();
    EXPECT_FALSE(Form7->isVisible());
    Form7->Show();
    EXPECT_EQ(Form7->Edit1->text(), QStringLiteral("calm"));
}
