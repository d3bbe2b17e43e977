/*
 * Runs FcInit() on its own thread; wait() joins it, and repeats do nothing.
 */
#include "platform/widgets/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontWarmUp::FontWarmUp() : m_thread([] { FcInit(); }) {}

void FontWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
