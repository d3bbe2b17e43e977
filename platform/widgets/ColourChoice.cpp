#include "platform/widgets/ColourChoice.h"

#include "platform/widgets/ColourChooser.h"

namespace platform {

bool ColourChoice::ask()
{
    // The chooser works on a copy, so a cancelled choice cannot leave half-edited slots.
    std::array<QColor, 16> custom = m_custom;
    const std::optional<QColor> chosen = m_chooser.choose(toQColor(m_colour), custom);
    if (!chosen)
        return false;
    m_colour = fromQColor(*chosen);
    m_custom = custom;
    return true;
}

} // namespace platform
