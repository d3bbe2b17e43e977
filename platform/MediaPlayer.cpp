/*
 * Passes playback requests to a media device, which it closes on destruction. Open() must succeed
 * before Play(), Stop() or Length(), which otherwise raise MediaDeviceError.
 */
#include "platform/MediaPlayer.h"

#include "platform/Error.h"
#include "platform/MediaDevice.h"

namespace platform {

MediaPlayer::MediaPlayer(MediaDevice *device) : m_device(device) {}

MediaPlayer::~MediaPlayer()
{
    if (m_device)
        m_device->close();
}

void MediaPlayer::requireOpen() const
{
    if (!m_device || !m_device->isOpen())
        throw MediaDeviceError(QStringLiteral("No MCI device open"));
}

void MediaPlayer::Open()
{
    if (!m_device)
        throw MediaDeviceError(QStringLiteral("No media device"));
    m_device->open(FileName);
}

void MediaPlayer::Play()
{
    requireOpen();
    m_device->play();
}

void MediaPlayer::Stop()
{
    requireOpen();
    m_device->stop();
}

// Unlike Length(), answers 0 without an open device, so it can be asked at any time.
qint32 MediaPlayer::Position() const { return m_device && m_device->isOpen() ? m_device->position() : 0; }

qint32 MediaPlayer::Length() const
{
    requireOpen();
    return m_device->length();
}

} // namespace platform
