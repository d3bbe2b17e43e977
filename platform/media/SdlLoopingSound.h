#pragma once
#include "platform/media/AudioOutput.h"
#include "platform/media/LoopingSound.h"

#include <QtGlobal>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace platform {

class DecodedSound;

// The looping sound on SDL_mixer, through the process's one audio output. The sound lives on
// a mixer channel of its own, so it plays alongside the music player's stream (SDL_mixer
// mixes music and channels together).
//
// The file is opened and checked on the calling thread (never waiting: see RegularFile) and
// decoded on a worker (DecodedSound) while the channel already plays what is decoded, so a
// long sound neither holds up the mode start nor starts late. The channel plays a short
// silent chunk over and over, and an effect on the channel puts the decoded sound in its
// place. The last sound started is kept, decoded, for the next start of the same file
// unchanged: the next mode start of a 20-minute track costs nothing.
//
// When the output's device is lost (AudioOutput.h) the sound lets go of its channel and keeps
// its place in the loop; once the output is back it goes on looping from there (decoded
// afresh from its file if the new device wants another format, and then from its start).
class SdlLoopingSound final : public LoopingSound, private AudioOutput::User {
public:
    SdlLoopingSound();
    ~SdlLoopingSound() override;
    SdlLoopingSound(const SdlLoopingSound &) = delete;
    SdlLoopingSound &operator=(const SdlLoopingSound &) = delete;

    void playLooping(const QString &name) override;

    // For tests and benchmarks: a sound started, not (yet) known to be undecodable.
    bool playing() const;
    // Its decoder is still at work.
    bool loading() const;
    // The mixer has played some of it (not just the silence before the first block).
    bool heard() const;

    // What the mixer's thread reads while the channel plays.
    struct Playback;

private:
    void stop();
    // Starts looping the file from byte `at` of the decoded sound.
    void start(const QString &name, size_t at);
    void outputLost() override;
    void outputBack() override;

    QString m_name;
    // Set while the output is lost with a sound playing: where it goes on.
    bool m_suspended = false;
    size_t m_resumeAt = 0;

    std::shared_ptr<DecodedSound> m_kept;
    std::unique_ptr<Playback> m_playback;
    std::vector<quint8> m_silence;
    std::unique_ptr<Mix_Chunk> m_carrier;
};

} // namespace platform
