/*
 * Defines the special members where the service types are complete, as destroying the objects
 * behind the owning pointers requires.
 */
#include "platform/Services.h"

#include "platform/Clock.h"
#include "platform/ColorChooser.h"
#include "platform/ErrorBox.h"
#include "platform/MediaDevice.h"
#include "platform/SoundPlayer.h"

namespace platform {

Services::Services() = default;
Services::Services(Services &&) noexcept = default;
Services &Services::operator=(Services &&) noexcept = default;
Services::~Services() = default;

} // namespace platform
