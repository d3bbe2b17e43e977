#pragma once
// A colour dialog control: its own current colour and sixteen custom colours for the run,
// shown through the modal colour chooser.

#include "platform/widgets/Colours.h"

#include <QColor>
#include <array>

namespace platform {

class ColourChooser;

class ColourDialog {
public:
    explicit ColourDialog(ColourChooser &chooser) : m_chooser(chooser) {}

    // colours::black until the first confirm, then the last confirmed colour (a plain RGB value).
    Colour colour() const { return m_color; }
    void setColour(Colour color) { m_color = color; }
    // Empty slots are invalid colours.
    const std::array<QColor, 16> &customColors() const { return m_custom; }

    // Offers the current colour (a system colour as its present RGB value) and the custom
    // colours. True when the user confirms: the choice becomes the colour and the custom
    // colours are kept as the user left them. On cancel nothing changes.
    bool ask();

private:
    ColourChooser &m_chooser;
    Colour m_color = colours::black;
    std::array<QColor, 16> m_custom{};
};

} // namespace platform
