#pragma once
// The hidden media player control over the application's media device.

#include <QByteArray>
#include <QtGlobal>

namespace platform {

class MediaPlayer {
public:
    MediaPlayer() = default;
    QByteArray FileName;
};

} // namespace platform
