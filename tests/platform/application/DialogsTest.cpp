// The message boxes a user reads: the caption, the program's name, must fit on the title bar
// a window manager draws beside the window icon and its three buttons, even above a message
// of a few characters.

#include "platform/application/QtDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString kTitle = QStringLiteral("Mirvane \"Solenne\"");

struct BoxCase {
    const char *name;
    std::function<std::unique_ptr<QMessageBox>(const QString &, const QString &)> make;
    QString text;
};

} // namespace

TEST(Dialogs, ShortMessagesKeepTheCaptionReadable)
{
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int caption = QFontMetrics(titleFont).horizontalAdvance(kTitle);
    const BoxCase cases[] = {
        {"error box, JPEG error", makeErrorBox, QStringLiteral("JPEG error #42.")},
        {"error box, no device", makeErrorBox, QStringLiteral("No MCI device open.")},
        {"program's own message", makeMessageDialog, QStringLiteral("Ошибка обращения к файлу")},
    };
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QMessageBox> box = c.make(kTitle, c.text);
        box->setWindowModality(Qt::NonModal); // looked at, not waited for
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_EQ(box->windowTitle(), kTitle);
        EXPECT_GE(box->width(), caption + kTitleBarExtras);
        box->hide();
    }
}

// The box with a choice: the title as caption, "Start" the default that Enter presses,
// "Cancel" the one Escape and the window's close press.
TEST(Dialogs, ConfirmBoxKeys)
{
    const struct {
        const char *name;
        std::function<void(QMessageBox &)> act;
        const char *pressed;
    } cases[] = {
        {"Enter", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); }, "Start"},
        {"Escape", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); }, "Cancel"},
        {"close", [](QMessageBox &box) { box.close(); }, "Cancel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QMessageBox> box = makeConfirmDialog(kTitle, QStringLiteral("Flashing light."),
                                                             QStringLiteral("Start"), QStringLiteral("Cancel"));
        box->setWindowModality(Qt::NonModal); // looked at, not waited for
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_EQ(box->windowTitle(), kTitle);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        ASSERT_TRUE(box->defaultButton());
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Start"));
        c.act(*box);
        ASSERT_TRUE(box->clickedButton());
        EXPECT_EQ(box->clickedButton()->text(), QString::fromLatin1(c.pressed));
        EXPECT_FALSE(box->isVisible());
    }
}
