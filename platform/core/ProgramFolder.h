#pragma once
#include <QString>

namespace platform {

// The folder of the running executable, ending in "/", from the kernel's own record of it
// (/proc/self/exe), so neither the working directory nor the name the program was started
// by plays a part. Empty when the system does not say.
QString executableFolder();

} // namespace platform
