#include "platform/ColorDialog.h"

#include "platform/ColorChooser.h"

namespace platform {

bool ColorDialog::Execute()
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
