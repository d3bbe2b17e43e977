#pragma once
// Services for a benchmark run of the real windows: the real clock (or one wrapped around
// it), real sound and media device, error boxes that print instead of waiting for a click,
// and the modes' notice answered at once.

#include "platform/application/Dialogs.h"
#include "platform/application/Services.h"
#include "platform/core/Clock.h"
#include "platform/core/QtClock.h"
#include "platform/media/SdlLoopingSound.h"
#include "platform/media/SdlMediaDevice.h"

#include <cstdio>
#include <memory>

namespace bench {

class PrintingBox final : public platform::ErrorBox, public platform::MessageDialog {
public:
    void show(const QString &, const QString &text) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    }
};

// The modes' safety notice, answered "Start" at once: a benchmark measures the modes.
class AcceptingConfirm final : public platform::ConfirmDialog {
public:
    bool confirm(const QString &, const QString &, const QString &, const QString &) override { return true; }
};

// desktop: the folder tree's root (empty: the user's desktop).
inline platform::Services benchServices(std::unique_ptr<platform::Clock> clock = nullptr,
                                        const QByteArray &desktop = {})
{
    platform::Services s;
    s.clock = clock ? std::move(clock) : std::make_unique<platform::QtClock>();
    s.errorBox = std::make_unique<PrintingBox>();
    s.messageDialog = std::make_unique<PrintingBox>();
    s.confirmDialog = std::make_unique<AcceptingConfirm>();
    s.loopingSound = std::make_unique<platform::SdlLoopingSound>();
    s.mediaDevice = std::make_unique<platform::SdlMediaDevice>();
    s.desktopFolder = desktop;
    return s;
}

} // namespace bench
