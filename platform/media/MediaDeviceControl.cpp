/*
 * Forwards playback commands to a MediaDevice it does not own, keeping no open or playing state
 * itself: each check asks the device. Opening needs only a device; play, stop and length also need
 * an open track; the other queries fall back to a neutral value.
 */
#include "platform/media/MediaDeviceControl.h"

#include "platform/core/Error.h"
#include "platform/media/MediaDevice.h"

namespace platform {

MediaDeviceControl::MediaDeviceControl(MediaDevice *device) : m_device(device) {}

// Closes without asking isOpen(): an open still going on in the background must be dropped too, or
// its `late` could run after this object is gone.
MediaDeviceControl::~MediaDeviceControl()
{
    if (m_device)
        m_device->close();
}

void MediaDeviceControl::requireOpen() const
{
    if (!m_device || !m_device->isOpen())
        throw MediaDeviceError(QStringLiteral("No MCI device open"));
}

void MediaDeviceControl::open()
{
    if (!m_device)
        throw MediaDeviceError(QStringLiteral("No media device"));
    m_device->open(fileName);
}

bool MediaDeviceControl::openWithin(std::chrono::milliseconds wait, std::function<void(const QString &error)> late)
{
    if (!m_device)
        throw MediaDeviceError(QStringLiteral("No media device"));
    return m_device->openWithin(fileName, wait, std::move(late));
}

// Not guarded by isOpen(), since the count matters while the open is still going on.
qint64 MediaDeviceControl::openProgress() const { return m_device ? m_device->openProgress() : 0; }

void MediaDeviceControl::close()
{
    if (m_device)
        m_device->close();
}

void MediaDeviceControl::play()
{
    requireOpen();
    m_device->play();
}

void MediaDeviceControl::stop()
{
    requireOpen();
    m_device->stop();
}

qint32 MediaDeviceControl::position() const { return m_device && m_device->isOpen() ? m_device->position() : 0; }

qint32 MediaDeviceControl::length() const
{
    requireOpen();
    return m_device->length();
}

TrackTags MediaDeviceControl::tags() const { return m_device && m_device->isOpen() ? m_device->tags() : TrackTags(); }

bool MediaDeviceControl::outputAway() const { return m_device && m_device->isOpen() && m_device->outputAway(); }

} // namespace platform
