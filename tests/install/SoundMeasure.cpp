// Prints the pulse rate, pitch, level and length of a recorded sound, for the end-to-end
// scripts: either a WAV file (16-bit PCM) or, with --raw RATE CHANNELS, the headerless
// 16-bit output of SDL's disk driver.
//
// Usage: sound_measure FILE [--raw RATE CHANNELS]
// Prints: pulse_hz=2.222 carrier_hz=180.0 rms=0.0760 seconds=4.50

#include "tests/support/SoundMeasure.h"

#include <QFile>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 2 && !(argc == 5 && std::strcmp(argv[2], "--raw") == 0)) {
        std::fprintf(stderr, "usage: sound_measure FILE [--raw RATE CHANNELS]\n");
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "sound_measure: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    int rate = 0, channels = 0;
    QByteArray pcm;
    if (argc == 5) {
        rate = std::atoi(argv[3]);
        channels = std::atoi(argv[4]);
        pcm = bytes;
    } else {
        // The canonical layout the program's own sounds are written in.
        if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(36, 4) != "data") {
            std::fprintf(stderr, "sound_measure: %s is not a plain 16-bit WAV file\n", argv[1]);
            return 1;
        }
        const auto le = [&](int at, int n) {
            quint32 v = 0;
            for (int i = n - 1; i >= 0; --i)
                v = (v << 8) | quint8(bytes[at + i]);
            return v;
        };
        channels = int(le(22, 2));
        rate = int(le(24, 4));
        pcm = bytes.mid(44);
    }
    if (rate <= 0 || channels <= 0) {
        std::fprintf(stderr, "sound_measure: bad rate or channel count\n");
        return 2;
    }
    const testing_support::SoundMeasure m = testing_support::measure(testing_support::samplesOf(pcm, channels), rate);
    std::printf("pulse_hz=%.3f carrier_hz=%.1f rms=%.4f seconds=%.2f\n", m.pulseHz, m.carrierHz, m.rms, m.seconds);
    return 0;
}
