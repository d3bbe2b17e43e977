// Writes the modes' sounds (kModeTable's: 1.wav, 2.wav and 3.wav) into the folder given on
// the command line. Each is a soft sine tone switched on and off at its mode's flicker rate
// (an isochronic pulse: one tone burst per red-and-green cycle of the overlay, sounding
// while it is red).
//
// Every file holds a whole number of pulses and of carrier cycles and ends in a pause, so the
// sound player's loop joins it to its own start without a click. The parameters are fixed and
// the carrier's phase is taken from integer sample counts, so every run writes the same bytes.
//
// The build names the files it expects after FOLDER; the run fails when they are not the
// table's, so the build's list cannot drift from the modes.
//
// Usage: make_mode_sounds FOLDER FILE...

#include "stimulation/ModeTable.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;       // the rate the program opens its audio output at
constexpr double kLevel = 0.3;     // of full scale: a soft tone under the flicker
constexpr double kRampShare = 0.2; // raised-cosine fade in and out, share of the tone's time

// The generator's own choices for each mode's sound, in kModeTable's order.
struct Tone {
    int carrierHz; // within 150 to 400 Hz; slower modes get the lower tones
    int pulses;    // per loop: enough for a few seconds
};

const Tone kTones[] = {
    {180, 10}, // "Trance relaxation": 2.22 Hz, a 4.5 s loop
    {300, 25}, // "Energy and cheerfulness": 8.33 Hz, 3 s
    {240, 12}, // "Meditation and creativ": 4 Hz, 3 s
};
static_assert(sizeof(kTones) / sizeof(kTones[0]) == kModeCount, "a tone for every mode");

struct ModeSound {
    const char *file;
    int64_t period; // samples of one red-and-green cycle
    double onShare; // of it, the red: the tone sounds
    int carrierHz;
    int pulses;
};

// The mode's sound, or none (a null file) where its rates leave no seamless loop: a cycle
// that is no whole number of samples, or a carrier that ends a cycle mid-wave.
ModeSound soundOf(const ModeRow &row, const Tone &tone)
{
    const int64_t cycleMs = row.redMs + row.greenMs;
    if ((int64_t(kRate) * cycleMs) % 1000 != 0 || (int64_t(tone.carrierHz) * cycleMs) % 1000 != 0)
        return {};
    return {row.sound, int64_t(kRate) * cycleMs / 1000, double(row.redMs) / double(cycleMs), tone.carrierHz,
            tone.pulses};
}

// The tone's loudness at `phase` (0 to 1) of a pulse period: a raised-cosine ramp in and out
// of the red share, silence for the green one.
double envelope(double phase, double onShare)
{
    if (phase >= onShare)
        return 0.0;
    const double u = phase / onShare;
    const double ramp = u < kRampShare ? u / kRampShare : u > 1.0 - kRampShare ? (1.0 - u) / kRampShare : 1.0;
    return 0.5 - 0.5 * std::cos(M_PI * ramp);
}

std::vector<int16_t> synthesise(const ModeSound &s)
{
    const int64_t length = s.period * s.pulses;
    std::vector<int16_t> samples(static_cast<size_t>(length));
    for (int64_t n = 0; n < length; ++n) {
        const double carrier = std::sin(2.0 * M_PI * double((n * s.carrierHz) % kRate) / kRate);
        const double value = kLevel * envelope(double(n % s.period) / double(s.period), s.onShare) * carrier;
        samples[size_t(n)] = int16_t(std::lround(value * 32767.0));
    }
    return samples;
}

void put16(std::string &out, uint32_t v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

void put32(std::string &out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A canonical 16-bit mono PCM WAV file: RIFF header, "fmt " chunk, "data" chunk.
std::string wavFile(const std::vector<int16_t> &samples)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string out;
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t v : samples)
        put16(out, uint16_t(v));
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_mode_sounds FOLDER FILE...\n");
        return 2;
    }
    // The files the build expects, as many and in the table's order.
    bool listed = size_t(argc - 2) == kModeCount;
    for (size_t i = 0; listed && i < kModeCount; ++i)
        listed = std::string(argv[2 + i]) == kModeTable[i].sound;
    if (!listed) {
        std::fprintf(stderr,
                     "make_mode_sounds: the build's list of sounds is not the modes' (stimulation/ModeTable.h):");
        for (const ModeRow &row : kModeTable)
            std::fprintf(stderr, " %s", row.sound);
        std::fprintf(stderr, "\n");
        return 2;
    }
    for (size_t i = 0; i < kModeCount; ++i) {
        const ModeSound s = soundOf(kModeTable[i], kTones[i]);
        if (!s.file) {
            std::fprintf(stderr, "make_mode_sounds: %s's rates or tone make no seamless loop\n", kModeTable[i].sound);
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/" + s.file;
        const std::string bytes = wavFile(synthesise(s));
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
