#pragma once
// A colour dialog control: its own current colour and sixteen custom colours for the run.

#include "platform/Colors.h"

namespace platform {

class ColorDialog {
public:
    TColor Color() const { return m_color; }

private:
    TColor m_color = clBlack;
};

} // namespace platform
