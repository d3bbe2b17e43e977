/*
 * Qt implementations of the ErrorBox and MessageDialog interfaces; each show() returns once its
 * box is dismissed.
 */
#pragma once
#include "platform/ErrorBox.h"

namespace platform {

class QtErrorBox final : public ErrorBox {
public:
    void show(const QString &title, const QString &text) override;
};

class QtMessageDialog final : public MessageDialog {
public:
    void show(const QString &title, const QString &text) override;
};

} // namespace platform
