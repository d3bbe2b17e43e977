#pragma once
// Where the samples of a plain WAV file are and what they are, read from the file's first
// bytes: the checks the block-by-block sound decoder relies on, in one place.

#include <QByteArray>
#include <optional>

namespace platform {

struct WavLayout {
    enum class Sample { Unsigned8, Signed16, Signed32, Float32 };
    Sample sample = Sample::Signed16;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0; // bytes per frame
    qint64 dataOffset = 0;
    qint64 dataBytes = 0; // whole frames only, and no further than the file goes
};

// The layout of a PCM (8, 16 or 32 bits) or 32-bit float WAV file whose "fmt " and "data"
// chunks start within `head` (the file's first bytes); nothing for anything else, which is
// then left to SDL_mixer's own loader. A "data" size past the end of the file (a file cut
// short, or written by a recorder that never went back to fill it in) is taken as "to the
// end of the file".
std::optional<WavLayout> wavLayout(const QByteArray &head, qint64 fileBytes);

// Whether SDL_mixer's loader may be given the file to convert whole to the output's rate and
// channels: true for anything that is no WAV (it is not this check's business). SDL sizes its
// conversion buffer (the samples as floats, at the larger channel count and the higher rate,
// twice over) in an int, which past 2 GB overflows and writes past the buffer: a 3 KB file
// at 1 Hz does it, and a 6 MB one at 1 kHz. So a WAV is refused when that buffer, reckoned
// from the file's size, could pass 2 GB, when its rate or channels are outside those played
// block by block, and when its "fmt " chunk does not start within `head`.
bool sdlCanConvertWhole(const QByteArray &head, qint64 fileBytes, int outFrequency, int outChannels);

} // namespace platform
