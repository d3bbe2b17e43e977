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
//
// When the output's device is lost (AudioOutput.h), the device stays open as the player sees
// it, and holds its position: a track that was playing is neither playing on nor at its end
// while the device is away, so the player does not move on. Its decoder is freed with the
// mixer; once the output is back a new decoder is made over the track's read-ahead, which goes
// on reading from where the track was heard, and the track goes on from there. A track whose
// decoder cannot be made again then ends, as a decoder that stops does.
//
// Every track is read by a worker ahead of its decoder (ReadAhead.h, ReadAheadMusic.h), never
// by SDL's audio thread: a read that stalls holds neither the mixer's lock nor the window's
// thread, and a read-ahead that runs dry makes the track wait, its time standing, until the
// bytes come; it never ends the track.

#include "platform/media/AudioOutput.h"
#include "platform/media/MediaDevice.h"
#include "platform/media/ReadAhead.h"
#include "platform/media/TrackTags.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <memory>

namespace platform {

class SdlMediaDevice final : public MediaDevice, private AudioOutput::User {
public:
    // `tagReader` reads each track's tags on the worker that reads the track; without one a
    // track has none. Shared, as a worker abandoned to a stalled file system outlives the device.
    explicit SdlMediaDevice(std::shared_ptr<const TagReader> tagReader = {});
    ~SdlMediaDevice() override;
    SdlMediaDevice(const SdlMediaDevice &) = delete;
    SdlMediaDevice &operator=(const SdlMediaDevice &) = delete;

    // Without an audio output, raises MediaDeviceError "No audio output device (...)".
    void open(const QByteArray &path) override;
    // The track's tags and the start of its read-ahead are read on a worker.
    bool openWithin(const QByteArray &path, std::chrono::milliseconds wait,
                    std::function<void(const QString &error)> late) override;
    qint64 openProgress() const override;
    void close() override;
    bool isOpen() const override { return m_open; }
    TrackTags tags() const override { return m_tags; }
    void play() override;
    void stop() override;
    qint32 position() const override;
    qint32 length() const override { return m_length; }
    bool outputAway() const override { return m_suspended; }

    struct ReadTrack;

private:
    enum class State { Stopped, Playing, Finished };
    // Makes the music of what a worker read; raises as open() does.
    void load(const QByteArray &path, ReadTrack track);
    // Notices a decoder that has run out, starts a track whose read-ahead has filled, and
    // resumes one that waited for it: position() const does it too, as the player only looks.
    void refresh();
    qint32 decoderPosition() const;
    void startAt(qint32 from);
    void startWhenFilled();
    void keepResumePoint();
    void freeMusic();
    void outputLost() override;
    void outputBack() override;

    std::shared_ptr<const TagReader> m_tagReader;
    bool m_open = false;
    QByteArray m_path;
    TrackTags m_tags;
    // While the output is lost: no decoder, and m_heldAt is where a playing track goes on.
    bool m_suspended = false;
    qint32 m_heldAt = 0;
    // SDL_mixer's Mix_Music: nullptr while suspended, or after the file could not be opened
    // again (a decoder that does not play). Untyped here because the struct behind the public
    // name differs between SDL_mixer releases (_Mix_Music in 2.6, Mix_Music from 2.8), so no
    // forward declaration fits both; the .cpp, which has the header, gives it its type.
    void *m_music = nullptr;
    // The track's bytes as its decoders read them.
    std::shared_ptr<ReadAhead> m_readAhead;
    // The stream offset the decoder reads from, and the track's position at its start.
    qint64 m_musicOrigin = 0;
    qint32 m_musicBase = 0;
    // Where the decoder had read to when the track was stopped or its output lost.
    qint64 m_resumeOffset = 0;
    // A start that waits for the read-ahead to hold enough at m_startOffset.
    bool m_startPending = false;
    qint64 m_startOffset = 0;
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
