#pragma once
// Services for running the real program's windows in a benchmark: the real clock and media
// device, and boxes that print instead of waiting for a click.

#include "platform/ErrorBox.h"
#include "platform/QtClock.h"
#include "platform/SdlMediaDevice.h"
#include "platform/Services.h"

#include <cstdio>

class PrintingBox final : public platform::ErrorBox, public platform::MessageDialog {
public:
    void show(const QString &, const QString &text) override { std::fprintf(stderr, "box: %s\n", qPrintable(text)); }
};

inline platform::Services benchServices(const QByteArray &desktop)
{
    platform::Services s;
    s.clock = std::make_unique<platform::QtClock>();
    s.errorBox = std::make_unique<PrintingBox>();
    s.messageDialog = std::make_unique<PrintingBox>();
    s.mediaDevice = std::make_unique<platform::SdlMediaDevice>();
    s.desktopFolder = desktop;
    return s;
}
