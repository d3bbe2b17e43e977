#pragma once
// One colour the user picks in the colour chooser (the menu's window colour, its buttons'
// colour): the current colour and sixteen custom colours kept for the run. It is a value
// with a question, not a window: ask() opens the chooser and keeps what the user confirms.

#include "platform/widgets/Colours.h"

#include <QColor>
#include <array>

namespace platform {

class ColourChooser;

class ColourChoice {
public:
    explicit ColourChoice(ColourChooser &chooser) : m_chooser(chooser) {}

    // colours::black until the first confirm, then the last confirmed colour (a plain RGB value).
    Colour colour() const { return m_colour; }
    void setColour(Colour colour) { m_colour = colour; }
    // Empty slots are invalid colours.
    const std::array<QColor, 16> &customColours() const { return m_custom; }

    // Offers the current colour (a system colour as its present RGB value) and the custom
    // colours. True when the user confirms: the choice becomes the colour and the custom
    // colours are kept as the user left them. On cancel nothing changes.
    bool ask();

private:
    ColourChooser &m_chooser;
    Colour m_colour = colours::black;
    std::array<QColor, 16> m_custom{};
};

} // namespace platform
