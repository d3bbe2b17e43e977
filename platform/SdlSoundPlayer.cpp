#include "platform/SdlSoundPlayer.h"

#include "platform/AudioOutput.h"

#include <QFile>
#include <SDL.h>
#include <SDL_mixer.h>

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
    Mix_HaltChannel(kChannel); // the mixer must be done with the chunk before it is freed
    Mix_FreeChunk(m_chunk);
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
    Mix_ReserveChannels(kChannel + 1);
    m_chunk = Mix_LoadWAV(QFile::encodeName(name).constData());
    if (!m_chunk)
        return;
    if (Mix_PlayChannel(kChannel, m_chunk, -1) < 0) {
        Mix_FreeChunk(m_chunk);
        m_chunk = nullptr;
    }
}

bool SdlSoundPlayer::playing() const { return m_chunk && Mix_Playing(kChannel); }

} // namespace platform
