#pragma once
#include "platform/application/Dialogs.h"

#include <QMessageBox>
#include <memory>

namespace platform {

class QtErrorBox final : public ErrorBox {
public:
    void show(const QString &title, const QString &text) override;
};

class QtMessageDialog final : public MessageDialog {
public:
    void show(const QString &title, const QString &text) override;
};

class QtConfirmDialog final : public ConfirmDialog {
public:
    bool confirm(const QString &title, const QString &text, const QString &accept, const QString &cancel) override;
};

// The boxes as the three classes above show them, built apart from their modal loops so a
// test can look at them.
std::unique_ptr<QMessageBox> makeErrorBox(const QString &title, const QString &text);
std::unique_ptr<QMessageBox> makeMessageDialog(const QString &title, const QString &text);
// The accepting button has the accept role and is the default; the cancelling one has the
// reject role and is the escape button.
std::unique_ptr<QMessageBox> makeConfirmDialog(const QString &title, const QString &text, const QString &accept,
                                               const QString &cancel);

// Centres the box on the monitor of `owner` (the primary one without it) as it is shown,
// with its text wrapped and its size final. The three classes above do so with the window in
// front, the one the box belongs to.
void centreWhenShown(QMessageBox &box, const QWidget *owner);

// Room a window manager's title bar takes beside the caption: the window icon and the
// minimise, maximise and close buttons, with their spacing.
constexpr int kTitleBarExtras = 112;

} // namespace platform
