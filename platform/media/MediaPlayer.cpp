/*
 * Drives a MediaDevice it does not own, one track at a time. The path is taken from fileName when
 * an open starts, so changing it later has no effect until the next open.
 */
#include "platform/media/MediaPlayer.h"

#include "platform/core/Error.h"
#include "platform/media/MediaDevice.h"

namespace platform {

MediaPlayer::MediaPlayer(MediaDevice *device) : m_device(device) {}

MediaPlayer::~MediaPlayer()
{
    if (m_device)
        m_device->close();
}

void MediaPlayer::requireOpen() const
{
    // The null test comes first, so a missing device raises the same error as a closed one instead
    // of being dereferenced.
    if (!m_device || !m_device->isOpen())
        throw MediaDeviceError(QStringLiteral("No MCI device open"));
}

void MediaPlayer::open()
{
    if (!m_device)
        throw MediaDeviceError(QStringLiteral("No media device"));
    m_device->open(fileName);
}

bool MediaPlayer::openWithin(std::chrono::milliseconds wait, std::function<void(const QString &error)> late)
{
    if (!m_device)
        throw MediaDeviceError(QStringLiteral("No media device"));
    return m_device->openWithin(fileName, wait, std::move(late));
}

qint64 MediaPlayer::openProgress() const { return m_device ? m_device->openProgress() : 0; }

void MediaPlayer::close()
{
    if (m_device)
        m_device->close();
}

void MediaPlayer::play()
{
    requireOpen();
    m_device->play();
}

void MediaPlayer::stop()
{
    requireOpen();
    m_device->stop();
}

// Does not raise as length() does, so 0 can mean the start of the track or no track at all.
qint32 MediaPlayer::position() const { return m_device && m_device->isOpen() ? m_device->position() : 0; }

qint32 MediaPlayer::length() const
{
    requireOpen();
    return m_device->length();
}

TrackTags MediaPlayer::tags() const { return m_device && m_device->isOpen() ? m_device->tags() : TrackTags(); }

bool MediaPlayer::outputAway() const { return m_device && m_device->isOpen() && m_device->outputAway(); }

} // namespace platform
