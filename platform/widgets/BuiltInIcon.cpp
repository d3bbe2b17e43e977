#include "platform/widgets/BuiltInIcon.h"

#include <QImageReader>
#include <QPixmap>

namespace platform {

QIcon builtInIcon(const QString &pngResource)
{
    // Told the format and not to guess, Qt reads it with its own PNG reader: guessing asks
    // the image plugins first, even with the format named.
    QImageReader reader(pngResource, "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace platform
