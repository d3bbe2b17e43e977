// The keyboard focus after one of the program's real boxes closes, on the offscreen platform:
// back in the window in front, whichever window the window system hands it to as the box
// goes (openbox gives it to the title window, under a running mode).

#include "platform/application/QtDialogs.h"
#include "platform/widgets/AppWindow.h"
#include "tests/support/TestServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class PlainWindow final : public AppWindow {
public:
    explicit PlainWindow(QWidget *owner) : AppWindow(owner) {}
    void createControls() override {}
};

PlainWindow *titleWindow = nullptr;
PlainWindow *frontWindow = nullptr;

// As the box hides, the focus goes to `taker`, as a window manager's own choice would.
class HandFocusOnHide final : public QObject {
public:
    explicit HandFocusOnHide(QWidget *taker) : m_taker(taker) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && qobject_cast<QMessageBox *>(watched))
            m_taker->activateWindow();
        return false;
    }

private:
    QWidget *m_taker;
};

// Answers the next modal box with Enter once it is up.
void answerWithEnter()
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    poll->start(10);
}

class FocusAfterBox : public testing_support::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        app().createWindow(titleWindow);
        app().createWindow(frontWindow);
        titleWindow->setGeometry(0, 0, 200, 100);
        frontWindow->setGeometry(0, 0, 800, 800);
        titleWindow->present();
        frontWindow->present(); // as a mode's overlay, in front with the focus
        ASSERT_TRUE(QTest::qWaitForWindowActive(frontWindow));
    }
};

} // namespace

// The error box, the program's message and the box with a choice each leave the focus in
// the window in front, although the window system gave it to the title window.
TEST_F(FocusAfterBox, EveryBoxGivesTheFocusBackToTheWindowInFront)
{
    const struct {
        const char *box;
        std::function<void()> show;
    } cases[] = {
        {"error box", [] { QtErrorBox().show(QStringLiteral("Mirvane"), QStringLiteral("JPEG error #53.")); }},
        {"message",
         [] { QtMessageDialog().show(QStringLiteral("Mirvane"), QStringLiteral("Ошибка обращения к файлу")); }},
        {"box with a choice",
         [] {
             QtConfirmDialog().confirm(QStringLiteral("Mirvane"), QStringLiteral("?"), QStringLiteral("Start"),
                                       QStringLiteral("Cancel"));
         }},
    };
    HandFocusOnHide windowManager(titleWindow);
    qApp->installEventFilter(&windowManager);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        answerWithEnter();
        c.show();
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == frontWindow; }, 2000))
            << "the focus is in "
            << (QApplication::activeWindow() == titleWindow ? "the title window" : "another window");
    }
    qApp->removeEventFilter(&windowManager);
}
