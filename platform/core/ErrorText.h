#pragma once
#include <QString>

namespace platform {

// The standard error box shows a message with a full stop added when it is not empty and
// its last character sorts after "." (a letter or digit, say); ")" or "!" stay as they are.
QString errorBoxText(const QString &message);

} // namespace platform
