#pragma once
#include "platform/media/SoundPlayer.h"

struct Mix_Chunk;

namespace platform {

// The looping sound on SDL_mixer, through the process's one audio output. The sound lives on
// a mixer channel of its own, so it plays alongside the music player's stream (SDL_mixer
// mixes music and channels together). The whole file is decoded when it starts.
class SdlSoundPlayer final : public SoundPlayer {
public:
    SdlSoundPlayer() = default;
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer &) = delete;
    SdlSoundPlayer &operator=(const SdlSoundPlayer &) = delete;

    void playLooping(const QString &name) override;

    // True while the sound plays (for tests).
    bool playing() const;

private:
    void stop();

    Mix_Chunk *m_chunk = nullptr;
};

} // namespace platform
