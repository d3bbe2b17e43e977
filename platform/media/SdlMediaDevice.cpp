#include "platform/media/SdlMediaDevice.h"

#include "platform/core/Error.h"
#include "platform/media/AudioOutput.h"

#include "platform/core/RegularFile.h"
#include "platform/media/SdlApi.h"
#include "platform/media/SdlFile.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// A length the decoder cannot tell: the position never reaches it before the decoder ends.
constexpr qint32 kUnknownLength = INT_MAX;

qint32 secondsToMs(double seconds)
{
    const double ms = std::floor(seconds * 1000.0 + 0.5);
    if (!(ms > 0))
        return 0;
    return ms >= double(INT_MAX) ? INT_MAX : qint32(ms);
}

// The decoder over the file, or nullptr with the reason in *error.
Mix_Music *loadMusic(const QByteArray &path, QString *error)
{
    // Opened here, not by SDL: a named pipe called "song.mp3" would hold fopen() for ever.
    RegularFile file(path);
    if (!file.isOpen()) {
        *error = QStringLiteral("Couldn't open '%1': %2").arg(QFile::decodeName(path), file.errorText());
        return nullptr;
    }
    SDL_RWops *rw = sdlFileOver(file.release());
    if (!rw) {
        *error = QString::fromUtf8(sdl()->SDL_GetError());
        return nullptr;
    }
    // The decoder is chosen by the name first, as SDL_mixer does for a file it opens itself
    // (the list holds "*.mp3" names only); the music owns the file from here, and a failed
    // load closes it.
    const Mix_MusicType type = path.toLower().endsWith(".mp3") ? MUS_MP3 : MUS_NONE;
    Mix_Music *music = sdl()->Mix_LoadMUSType_RW(rw, type, 1);
    if (!music) {
        const QString text = QString::fromUtf8(sdl()->Mix_GetError());
        *error = text.isEmpty() ? QStringLiteral("Unknown error code") : text;
    }
    return music;
}

} // namespace

SdlMediaDevice::SdlMediaDevice() { AudioOutput::addUser(this); }

SdlMediaDevice::~SdlMediaDevice()
{
    close();
    AudioOutput::removeUser(this);
}

void SdlMediaDevice::open(const QByteArray &path)
{
    close();
    if (!AudioOutput::ensureOpen())
        throw MediaDeviceError(QStringLiteral("No audio output device (%1)").arg(AudioOutput::failure()));
    QString error;
    Mix_Music *music = loadMusic(path, &error);
    if (!music)
        throw MediaDeviceError(error);
    m_music = music;
    m_open = true;
    m_path = path;
    const qint32 length = secondsToMs(sdl()->Mix_MusicDuration(music));
    m_length = length > 0 ? length : kUnknownLength;
    m_state = State::Stopped;
    m_stoppedAt = 0;
}

void SdlMediaDevice::close()
{
    if (!m_open)
        return;
    if (m_music) {
        if (m_state == State::Playing)
            sdl()->Mix_HaltMusic();
        sdl()->Mix_FreeMusic(m_music); // also halts it, should it still be the one playing
    }
    m_music = nullptr;
    m_open = false;
    m_path.clear();
    m_suspended = false;
    m_length = 0;
    m_state = State::Stopped;
    m_stoppedAt = 0;
}

void SdlMediaDevice::refresh() const
{
    if (m_suspended || m_state != State::Playing)
        return;
    if (!m_music || !sdl()->Mix_PlayingMusic())
        m_state = State::Finished;
}

qint32 SdlMediaDevice::decoderPosition() const
{
    const double seconds = sdl()->Mix_GetMusicPosition(m_music);
    if (seconds >= 0)
        return secondsToMs(seconds);
    const auto elapsed = std::chrono::steady_clock::now() - m_playStarted;
    const qint64 ms = m_playFrom + std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return qint32(std::min<qint64>(ms, INT_MAX));
}

qint32 SdlMediaDevice::position() const
{
    if (!m_open)
        return 0;
    refresh();
    switch (m_state) {
    case State::Finished:
        return m_length;
    case State::Stopped:
        return m_stoppedAt;
    case State::Playing:
        break;
    }
    return std::clamp(m_suspended ? m_heldAt : decoderPosition(), 0, m_length - 1);
}

void SdlMediaDevice::startAt(qint32 from)
{
    m_state = State::Playing;
    m_playFrom = from;
    m_playStarted = std::chrono::steady_clock::now();
    if (m_suspended) {
        m_heldAt = from; // played once the output is back
        return;
    }
    // A failure to start leaves the state Playing with a decoder that does not play, which the
    // next look at the position reports as the end: play failures are not reported.
    if (m_music)
        sdl()->Mix_FadeInMusicPos(m_music, 1, 0, from / 1000.0);
}

void SdlMediaDevice::play()
{
    if (!m_open)
        return;
    refresh();
    if (m_state == State::Playing)
        return;
    qint32 from = m_state == State::Stopped ? m_stoppedAt : m_length;
    if (from >= m_length)
        from = 0; // the end was reached: play from the start again
    startAt(from);
}

void SdlMediaDevice::stop()
{
    if (!m_open)
        return;
    refresh();
    if (m_state != State::Playing)
        return;
    m_stoppedAt = position();
    if (m_music && !m_suspended)
        sdl()->Mix_HaltMusic();
    m_state = State::Stopped;
}

void SdlMediaDevice::outputLost()
{
    if (!m_open || m_suspended)
        return;
    // The mixer holds the music since the loss, so this is where it stopped being heard.
    refresh();
    if (m_state == State::Playing)
        m_heldAt = position();
    if (m_music) {
        sdl()->Mix_HaltMusic();
        sdl()->Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
    m_suspended = true;
}

void SdlMediaDevice::outputBack()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    QString error;
    m_music = loadMusic(m_path, &error);
    if (m_state == State::Playing)
        startAt(m_heldAt);
}

} // namespace platform
