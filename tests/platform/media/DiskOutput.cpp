/*
 * Steers SDL's disk audio driver through environment variables and measures the raw file it
 * writes. The constructor and destructor go through useDriver, which closes the output before it
 * changes the driver, so that the next open picks up the new setting. heardMs and writtenMs look
 * at the file afresh on each call, so waitUntil can poll them.
 */
#include "tests/platform/media/DiskOutput.h"

#include "platform/media/AudioOutput.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdlib>
#include <thread>

using platform::AudioOutput;

namespace disk_output {

// The old driver name is saved here, before useDriver in the body overwrites the variable.
DiskOutput::DiskOutput() : m_path(m_dir.filePath(QStringLiteral("out.raw"))), m_savedDriver(qgetenv("SDL_AUDIODRIVER"))
{
    useDriver("disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_path));
    qputenv("SDL_DISKAUDIODELAY", "2");
}

DiskOutput::~DiskOutput()
{
    useDriver(m_savedDriver);
    qunsetenv("SDL_DISKAUDIOFILE");
    qunsetenv("SDL_DISKAUDIODELAY");
}

int DiskOutput::heardMs() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // 16-bit stereo at 44.1 kHz, the output's own format.
    const QByteArray raw = file.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(raw.constData());
    // A frame is two 16-bit samples, 4 bytes; the division drops a frame still incomplete at the
    // end.
    const qsizetype frames = raw.size() / 4;
    qsizetype loud = 0;
    for (qsizetype i = 0; i < frames; ++i)
        if (std::abs(samples[2 * i]) > 64 || std::abs(samples[2 * i + 1]) > 64)
            ++loud;
    return int(loud * 1000 / 44100);
}

// 176400 bytes are 44100 frames, which gives 1000 ms.
int DiskOutput::writtenMs() const { return int(QFileInfo(m_path).size() / 4 * 1000 / 44100); }

void DiskOutput::inRealTime()
{
    // Unset, the driver waits one buffer's length between buffers.
    qunsetenv("SDL_DISKAUDIODELAY");
    AudioOutput::shutdown();
}

void useDriver(const QByteArray &name)
{
    AudioOutput::shutdown();
    if (name.isEmpty())
        qunsetenv("SDL_AUDIODRIVER");
    else
        qputenv("SDL_AUDIODRIVER", name);
}

bool waitUntil(const std::function<bool()> &done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace disk_output
