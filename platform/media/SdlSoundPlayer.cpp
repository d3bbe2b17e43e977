#include "platform/media/SdlSoundPlayer.h"

#include "platform/media/AudioOutput.h"

#include "platform/media/SdlApi.h"

#include <QFile>

namespace platform {

namespace {
// Reserved, so that a sound played "on any free channel" never takes it over.
constexpr int kChannel = 0;
} // namespace

SdlSoundPlayer::~SdlSoundPlayer() { stop(); }

void SdlSoundPlayer::stop()
{
    if (!m_chunk)
        return;
    sdl()->Mix_HaltChannel(kChannel); // the mixer must be done with the chunk before it is freed
    sdl()->Mix_FreeChunk(m_chunk);
    m_chunk = nullptr;
}

void SdlSoundPlayer::playLooping(const QString &name)
{
    stop();
    if (name.isEmpty())
        return;
    // Every failure below means silence: the caller never looks at the result, as with the
    // system sound player this stands in for.
    if (!AudioOutput::ensureOpen())
        return;
    sdl()->Mix_ReserveChannels(kChannel + 1);
    m_chunk = sdl()->Mix_LoadWAV_RW(sdl()->SDL_RWFromFile(QFile::encodeName(name).constData(), "rb"), 1);
    if (!m_chunk)
        return;
    if (sdl()->Mix_PlayChannel(kChannel, m_chunk, -1) < 0) {
        sdl()->Mix_FreeChunk(m_chunk);
        m_chunk = nullptr;
    }
}

bool SdlSoundPlayer::playing() const { return m_chunk && sdl()->Mix_Playing(kChannel); }

} // namespace platform
