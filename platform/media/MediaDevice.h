#pragma once
#include "platform/media/TrackTags.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>

namespace platform {

// One media device slot, as the player control drives it. Positions are milliseconds.
class MediaDevice {
public:
    virtual ~MediaDevice() = default;
    // Closes the open device, if any, then opens the file synchronously. On failure raises
    // MediaDeviceError with the decoder's text, and no device is open afterwards.
    virtual void open(const QByteArray &path) = 0;
    // open() for a file that may lie on a file system that stops answering: waits at most
    // `wait`. True once the file opened; raises as open() does when it failed in time. False
    // when the file system has not answered: the open goes on in the background, and `late`
    // gets its outcome on the main thread (an empty text: the track is open; else why not),
    // unless close() or another open came first. This default opens at once.
    virtual bool openWithin(const QByteArray &path, std::chrono::milliseconds wait,
                            std::function<void(const QString &error)> late)
    {
        Q_UNUSED(wait);
        Q_UNUSED(late);
        open(path);
        return true;
    }
    // How many bytes an open still going on has read so far: while it grows, the file system
    // answers, slowly.
    virtual qint64 openProgress() const { return 0; }
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The open track's tags, read while it opened (none with nothing open). A file's tags
    // never fail its open.
    virtual TrackTags tags() const { return TrackTags(); }
    // Asynchronous, from the current position; from the start when position == length.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual qint32 position() const = 0;
    virtual qint32 length() const = 0;
    // True while the sound output is lost: an open track holds its position, and one that
    // plays is not heard, until the output is back.
    virtual bool outputAway() const { return false; }
};

} // namespace platform
