/*
 * Adds the full stop by character code: "e" (101) exceeds "." (46), "!" (33) does not.
 */
#include "platform/core/ErrorText.h"

namespace platform {

QString errorBoxText(const QString &message)
{
    // back() needs a non-empty string, hence the order of the tests.
    if (!message.isEmpty() && message.back() > QChar('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace platform
