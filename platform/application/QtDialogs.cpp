#include "platform/application/QtDialogs.h"

#include "platform/application/Application.h"
#include "platform/application/FocusAfterBox.h"
#include "platform/widgets/AppWindow.h"
#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QWindow>

namespace platform {

namespace {

// Qt widens a box for its caption with a small allowance for the title bar; a window manager
// that draws the caption bold beside an icon and three buttons needs more, or a short message
// leaves the application's name cut to "Mir… ne\"". The box is kept wide enough to show it.
void leaveRoomForCaption(QMessageBox &box)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// QMessageBox wraps its text and fixes its size only as it is shown: a box measured before
// lands left of centre. The show event comes before the native window is mapped, so the box
// is centred there, after its own handling of the event has sized it.
class CentreWhenShown final : public QObject {
public:
    CentreWhenShown(QWidget &box, const QWidget *owner) : QObject(&box), m_owner(owner) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *box = static_cast<QWidget *>(watched);
        box->removeEventFilter(this);
        QCoreApplication::sendEvent(box, event);
        if (QScreen *screen = monitorOf(m_owner))
            box->move(screen->geometry().center() - QPoint(box->width() / 2, box->height() / 2));
        deleteLater();
        return true;
    }

private:
    QPointer<const QWidget> m_owner;
};

// The box still belongs to no window, but the window manager keeps it above the window in
// front, the one the user acted in: above the full-screen overlay of a running mode, which
// stays above other windows, and on that window's monitor.
int execAboveTheProgram(QMessageBox &box)
{
    const QPointer<AppWindow> front = Application::exists() ? Application::instance().frontWindow() : nullptr;
    if (front) {
        box.winId();
        box.windowHandle()->setTransientParent(front->windowHandle());
    }
    centreWhenShown(box, front);
    // Where the window system gives the keyboard to a window the box blocks (a Wayland
    // compositor focuses whatever window is clicked), the keys would go nowhere: the box asks
    // for the focus back. X11 window managers hand it to the box themselves.
    QMetaObject::Connection takeFocusBack;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        takeFocusBack = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &box, [&box](QWindow *focus) {
            if (focus && focus != box.windowHandle() && box.isVisible())
                box.activateWindow();
        });
    const int answer = box.exec();
    QObject::disconnect(takeFocusBack);
    focusFrontWindowAfterBox(front);
    return answer;
}

} // namespace

void centreWhenShown(QMessageBox &box, const QWidget *owner)
{
    box.installEventFilter(new CentreWhenShown(box, owner));
}

std::unique_ptr<QMessageBox> makeErrorBox(const QString &title, const QString &text)
{
    // No parent: the box belongs to the application, not to whichever window raised it.
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box->setWindowModality(Qt::ApplicationModal);
    leaveRoomForCaption(*box);
    return box;
}

std::unique_ptr<QMessageBox> makeMessageDialog(const QString &title, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, title, text, QMessageBox::NoButton);
    QPushButton *ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    box->setWindowModality(Qt::ApplicationModal);
    leaveRoomForCaption(*box);
    return box;
}

std::unique_ptr<QMessageBox> makeConfirmDialog(const QString &title, const QString &text, const QString &accept,
                                               const QString &cancel)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::NoButton);
    QPushButton *yes = box->addButton(accept, QMessageBox::AcceptRole);
    QPushButton *no = box->addButton(cancel, QMessageBox::RejectRole);
    box->setDefaultButton(yes);
    box->setEscapeButton(no); // also what closing the box presses
    box->setWindowModality(Qt::ApplicationModal);
    leaveRoomForCaption(*box);
    return box;
}

void QtErrorBox::show(const QString &title, const QString &text) { execAboveTheProgram(*makeErrorBox(title, text)); }

void QtMessageDialog::show(const QString &title, const QString &text)
{
    execAboveTheProgram(*makeMessageDialog(title, text));
}

bool QtConfirmDialog::confirm(const QString &title, const QString &text, const QString &accept, const QString &cancel)
{
    const std::unique_ptr<QMessageBox> box = makeConfirmDialog(title, text, accept, cancel);
    execAboveTheProgram(*box);
    // Nothing clicked (the loop ended another way) is no consent either.
    return box->clickedButton() && box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole;
}

} // namespace platform
