/*
 * Defines the special members where the held types are complete: the header only forward-declares
 * them, and unique_ptr cannot delete an incomplete type.
 */
#include "platform/application/Services.h"

#include "platform/application/Dialogs.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Inhibitor.h"
#include "platform/desktop/MediaControls.h"
#include "platform/media/AudioOutputWatch.h"
#include "platform/media/LoopingSound.h"
#include "platform/media/MediaDevice.h"
#include "platform/widgets/ColourChooser.h"

namespace platform {

Services::Services() = default;
Services::Services(Services &&) noexcept = default;
Services &Services::operator=(Services &&) noexcept = default;
// Members are destroyed in reverse order of declaration, so the clock goes after the services
// using it.
Services::~Services() = default;

} // namespace platform
