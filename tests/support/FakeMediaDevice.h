#pragma once
// A media device a test drives: it records every call, reports the position and length the
// test sets, and fails the opens the test asks it to fail.

#include "platform/core/Error.h"
#include "platform/media/MediaDevice.h"

#include <QByteArrayList>
#include <QHash>
#include <QSet>

namespace testing_support {

class FakeMediaDevice final : public platform::MediaDevice {
public:
    void open(const QByteArray &path) override
    {
        calls << "open " + path;
        m_open = false; // the previous device is closed whatever happens next
        if (failAllOpens || failingPaths.contains(path))
            throw platform::MediaDeviceError(QStringLiteral("The specified file cannot be played"));
        m_open = true;
        m_openPath = path;
        m_playing = false;
        positionMs = 0;
        opened << path;
    }
    // A path in latePaths does not answer in time: the open stays pending until the test
    // ends it (endLateOpen) or a close or another open drops it.
    bool openWithin(const QByteArray &path, std::chrono::milliseconds wait,
                    std::function<void(const QString &error)> late) override
    {
        if (!latePaths.contains(path))
            return MediaDevice::openWithin(path, wait, std::move(late));
        close();
        calls << "late open " + path;
        m_late = std::move(late);
        m_latePath = path;
        return false;
    }
    qint64 openProgress() const override { return m_late ? lateProgress : 0; }
    bool openPending() const { return bool(m_late); }
    // The late open ends: opened, or failed when failing says so.
    void endLateOpen()
    {
        auto late = std::move(m_late);
        m_late = nullptr;
        const QByteArray path = m_latePath;
        QString error;
        latePaths.remove(path);
        try {
            open(path);
        } catch (const platform::Error &e) {
            error = e.message();
        }
        late(error);
    }
    void close() override
    {
        m_late = nullptr;
        if (m_open)
            calls << "close";
        m_open = false;
        m_playing = false;
    }
    bool isOpen() const override { return m_open; }
    bool outputAway() const override { return m_open && soundAway; }
    platform::TrackTags tags() const override { return m_open ? tagsByPath.value(m_openPath) : platform::TrackTags(); }
    void play() override
    {
        calls << "play";
        if (positionMs == lengthMs)
            positionMs = 0;
        m_playing = true;
    }
    void stop() override
    {
        calls << "stop";
        m_playing = false;
    }
    qint32 position() const override
    {
        queries << "position";
        return positionMs;
    }
    qint32 length() const override
    {
        queries << "length";
        return lengthMs;
    }

    bool playing() const { return m_open && m_playing; }
    // The decoder reached the end of the open track.
    void finishTrack() { positionMs = lengthMs; }

    // What a test sets.
    qint32 positionMs = 0;
    qint32 lengthMs = 180000;
    bool failAllOpens = false;
    bool soundAway = false; // the sound output is lost (outputAway while open)
    QSet<QByteArray> failingPaths;
    QSet<QByteArray> latePaths;
    qint64 lateProgress = 0;
    // The tags each file has, by the path it is opened by.
    QHash<QByteArray, platform::TrackTags> tagsByPath;

    // What a test reads: every call in order, and the paths opened successfully.
    QByteArrayList calls;
    QByteArrayList opened;
    // The position and length questions, in the order asked.
    mutable QByteArrayList queries;

private:
    bool m_open = false;
    QByteArray m_openPath;
    bool m_playing = false;
    std::function<void(const QString &)> m_late;
    QByteArray m_latePath;
};

} // namespace testing_support
