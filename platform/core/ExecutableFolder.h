#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// The folder of the running executable, ending in "/", from the kernel's own record of it
// (/proc/self/exe, or `link` for a test), so neither the working directory nor the name the
// program was started by plays a part. Empty when the system does not say; *why then holds
// the reason.
QString executableFolder(QString *why = nullptr, const QByteArray &link = QByteArrayLiteral("/proc/self/exe"));

// The executable's folder, as above. When it is unknown, says so in one line on standard
// error and returns an empty text: the program then runs without a settings file rather than
// with one in whatever folder it happened to be started from.
QString executableFolderOrWarn(const QByteArray &link = QByteArrayLiteral("/proc/self/exe"));

} // namespace platform
