// The message boxes a user reads: the caption, the program's name, must fit on the title bar
// a window manager draws beside the window icon and its three buttons, even above a message
// of a few characters.

#include "platform/app/QtDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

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
