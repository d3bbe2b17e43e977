#include "platform/app/QtDialogs.h"

#include "platform/app/Application.h"
#include "platform/widgets/AppWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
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

void centreOnScreen(QMessageBox &box)
{
    box.adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
    }
}

// The box still belongs to no window, but the window manager keeps it above the window in
// front: above the full-screen overlay of a running mode, which stays above other windows.
int execAboveTheProgram(QMessageBox &box)
{
    if (Application::exists())
        if (AppWindow *front = Application::instance().frontWindow()) {
            box.winId();
            box.windowHandle()->setTransientParent(front->windowHandle());
        }
    return box.exec();
}

} // namespace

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
    centreOnScreen(*box);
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
    centreOnScreen(*box);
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
