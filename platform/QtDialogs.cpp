/*
 * Shows application-modal message boxes and blocks until they are dismissed. The error box leaves
 * its placement to Qt, while the message dialog is centred on the primary screen.
 */
#include "platform/QtDialogs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace platform {

void QtErrorBox::show(const QString &title, const QString &text)
{
    // No parent: the box belongs to the application, not to whichever window raised it.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void QtMessageDialog::show(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton);
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    // The size must be settled before centring. On a 1920 by 1080 screen the centre is (959, 539),
    // so a 400 by 200 box goes to (759, 439).
    box.adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    box.exec();
}

} // namespace platform
