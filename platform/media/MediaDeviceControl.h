#pragma once
// The application's media device as the folder player drives it, one track at a time, with
// nothing on the screen of its own: a file name and the few operations the player uses.
// Positions and lengths are milliseconds.

#include "platform/media/TrackTags.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>

namespace platform {

class MediaDevice;

class MediaDeviceControl {
public:
    // The device stays the application's; without one, every open fails.
    explicit MediaDeviceControl(MediaDevice *device);
    // Closes the device it has open, which ends the playback.
    ~MediaDeviceControl();
    MediaDeviceControl(const MediaDeviceControl &) = delete;
    MediaDeviceControl &operator=(const MediaDeviceControl &) = delete;

    // The full path of the track open() opens.
    QByteArray fileName;

    // Closes what is open, then opens fileName; raises MediaDeviceError with the decoder's
    // text, and then nothing is open.
    void open();
    // open() waiting at most `wait` for the file system (MediaDevice::openWithin): false when
    // the open goes on, to end in `late`.
    bool openWithin(std::chrono::milliseconds wait, std::function<void(const QString &error)> late);
    // How far a late open has read (MediaDevice::openProgress).
    qint64 openProgress() const;
    // Closes what is open and drops an open still going on.
    void close();
    // Asynchronous, from the current position (from the start once the end was reached).
    // play(), stop() and length() raise MediaDeviceError "No MCI device open" with nothing open.
    void play();
    // The device stays open and keeps its position.
    void stop();
    // 0 with nothing open; never raises.
    qint32 position() const;
    qint32 length() const;
    // The open track's tags (MediaDevice::tags); none with nothing open.
    TrackTags tags() const;
    // The sound output is lost, and the open track held (MediaDevice::outputAway).
    bool outputAway() const;

private:
    void requireOpen() const;

    MediaDevice *m_device;
};

} // namespace platform
