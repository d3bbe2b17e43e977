#pragma once
// The media device on SDL_mixer's music stream, sharing the process's one audio output
// (AudioOutput) with the looping sound, which plays on the mixer's channels. Only the
// music functions are used here, so neither side silences the other.
//
// The end of a track is the decoder finishing, not the position passing a length: an MP3's
// length is only the decoder's estimate (a VBR file without a Xing frame gets a guess from
// its size, a truncated file keeps its tagged length). So while the decoder plays, the
// position stays below the length, and once it has finished the position equals the
// length: every track is heard to its end and the player's end test always sees it.

#include "platform/media/MediaDevice.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <memory>

struct _Mix_Music;

namespace platform {

class SdlMediaDevice final : public MediaDevice {
public:
    SdlMediaDevice() = default;
    ~SdlMediaDevice() override;
    SdlMediaDevice(const SdlMediaDevice &) = delete;
    SdlMediaDevice &operator=(const SdlMediaDevice &) = delete;

    // Without an audio output, raises MediaDeviceError "No audio output device (...)".
    void open(const QByteArray &path) override;
    // The track is read whole into memory on a worker before it plays (see the .cpp).
    bool openWithin(const QByteArray &path, std::chrono::milliseconds wait,
                    std::function<void(const QString &error)> late) override;
    qint64 openProgress() const override;
    void close() override;
    bool isOpen() const override { return m_music != nullptr; }
    void play() override;
    void stop() override;
    qint32 position() const override;
    qint32 length() const override { return m_length; }

    struct ReadTrack;

private:
    enum class State { Stopped, Playing, Finished };
    // Makes the music of what a worker read; raises as open() does.
    void load(const QByteArray &path, ReadTrack track);
    // Notices a decoder that has run out; updates the state (hence mutable).
    void refresh() const;
    qint32 decoderPosition() const;

    _Mix_Music *m_music = nullptr;
    // The track's bytes, which the music reads while it plays.
    QByteArray m_bytes;
    // Counts the opens and closes: a late open is taken only if nothing came after it.
    quint64 m_opens = 0;
    // Tells a late open whether the device still exists.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::shared_ptr<std::atomic<qint64>> m_progress;
    qint32 m_length = 0;
    mutable State m_state = State::Stopped;
    mutable qint32 m_stoppedAt = 0;
    // For a decoder that cannot tell its position: where and when play started.
    qint32 m_playFrom = 0;
    std::chrono::steady_clock::time_point m_playStarted;
};

} // namespace platform
