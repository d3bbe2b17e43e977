#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace platform {

// One media device slot, as the player control drives it. Positions are milliseconds.
class MediaDevice {
public:
    virtual ~MediaDevice() = default;
    // Closes the open device, if any, then opens the file synchronously. On failure raises
    // MediaDeviceError with the decoder's text, and no device is open afterwards.
    virtual void open(const QByteArray &path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Asynchronous, from the current position; from the start when position == length.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual qint32 position() const = 0;
    virtual qint32 length() const = 0;
};

} // namespace platform
