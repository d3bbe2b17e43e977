#include "platform/widgets/ColourDialog.h"

#include "platform/widgets/ColourChooser.h"

namespace platform {

bool ColourDialog::ask()
{
    // The chooser works on a copy, so a cancelled dialog cannot leave half-edited slots.
    std::array<QColor, 16> custom = m_custom;
    const std::optional<QColor> chosen = m_chooser.choose(toQColor(m_color), custom);
    if (!chosen)
        return false;
    m_color = fromQColor(*chosen);
    m_custom = custom;
    return true;
}

} // namespace platform
