#pragma once
// A window's icon from a PNG compiled into the program.

#include <QIcon>
#include <QString>

namespace platform {

// Read as the PNG it is, now (a few hundred bytes): an icon made from a file name asks every
// image plugin whether the file is theirs, which loads them all at start. Empty if it is not
// there or not a PNG.
QIcon builtInIcon(const QString &pngResource);

} // namespace platform
