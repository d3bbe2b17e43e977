// Where the program's boxes open on a desktop of two monitors (the offscreen platform
// configured with two, side by side, of different sizes).

#include "menu/SafetyNotice.h"
#include "platform/application/QtDialogs.h"
#include "tests/support/TestServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

// Each box opens centred on the monitor of the window it belongs to, measured with its text
// wrapped (the long flashing-light notice, whose size is fixed only as it is shown), and on
// the primary monitor when it belongs to none.
TEST(DialogPlacement, CentredOnTheMonitorOfItsWindow)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "needs the offscreen platform configured with two screens";
    QWidget owner;
    owner.setGeometry(QRect(screens[1]->geometry().topLeft() + QPoint(40, 40), QSize(200, 100)));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    ASSERT_EQ(owner.screen(), screens[1]);

    const QString notice = QString::fromUtf8(kSafetyNoticeText);
    // Qt 6.8 hands a move to the window system, which reports the new place a moment after
    // the show (Qt 6.4 took it at once).
    const auto centredOn = [](const QWidget &w, const QScreen *s) {
        return (w.geometry().center() - s->geometry().center()).manhattanLength() <= 2;
    };
    const struct {
        const char *box;
        std::unique_ptr<QMessageBox> (*make)(const QString &, const QString &);
        const QWidget *owner;
        QScreen *screen;
    } cases[] = {
        {"message on the right", makeMessageDialog, &owner, screens[1]},
        {"error on the right", makeErrorBox, &owner, screens[1]},
        {"message of no window", makeMessageDialog, nullptr, QGuiApplication::primaryScreen()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        std::unique_ptr<QMessageBox> box = c.make(QStringLiteral("Mirvane"), notice);
        centreWhenShown(*box, c.owner);
        box->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return centredOn(*box, c.screen); }, 2000))
            << "box at " << box->geometry().x() << "," << box->geometry().y() << " " << box->width() << "x"
            << box->height();
    }
    std::unique_ptr<QMessageBox> confirm =
        makeConfirmDialog(QStringLiteral("Mirvane"), notice, QStringLiteral("Start"), QStringLiteral("Cancel"));
    centreWhenShown(*confirm, &owner);
    confirm->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return centredOn(*confirm, screens[1]); }, 2000));
}
