#pragma once
// The colour chooser on Qt's own colour dialog (never the desktop's native one, which
// could neither be placed nor keep the custom colours apart).

#include "platform/widgets/ColourChooser.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace platform {

class QtColourChooser final : public ColourChooser {
public:
    // The chooser opens on the active window's monitor, or on that of fallbackWindow() (the
    // program's main window) when none of the program's windows is active.
    explicit QtColourChooser(std::function<QWidget *()> fallbackWindow) : m_fallbackWindow(std::move(fallbackWindow)) {}

    std::optional<QColor> choose(QColor initial, std::array<QColor, 16> &custom) override;

private:
    std::function<QWidget *()> m_fallbackWindow;
};

// Where the chooser opens on a monitor: centred across, a third of the free height down.
QPoint colourChooserPosition(const QRect &monitor, const QSize &dialog);

} // namespace platform
