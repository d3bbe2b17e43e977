#pragma once
#include <QColor>
#include <array>
#include <optional>

namespace platform {

// The modal colour dialog a ColourChoice opens (Qt's for the program, a scripted one for
// tests).
class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    // Offers `initial`; returns the confirmed colour, or nothing when cancelled. `custom`
    // holds the sixteen custom-colour slots; it changes only on confirm.
    virtual std::optional<QColor> choose(QColor initial, std::array<QColor, 16> &custom) = 0;
};

} // namespace platform
