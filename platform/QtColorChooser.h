#pragma once
// The colour chooser on Qt's own colour dialog (never the desktop's native one, which
// could neither be placed nor keep the custom colours apart).

#include "platform/ColorChooser.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

class QtColorChooser final : public ColorChooser {
public:
    std::optional<QColor> choose(QColor initial, std::array<QColor, 16> &custom) override;
};

// Where the chooser opens on a monitor: centred across, a third of the free height down.
QPoint colorChooserPosition(const QRect &monitor, const QSize &dialog);

} // namespace platform
