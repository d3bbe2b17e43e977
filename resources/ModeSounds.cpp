// Writes the three modes' sounds, 1.wav, 2.wav and 3.wav, into the folder given on the
// command line. Each is a soft sine tone switched on and off at its mode's flicker rate
// (an isochronic pulse: one tone burst per red-and-green period of the overlay).
//
// Every file holds a whole number of pulses and of carrier cycles and ends in a pause, so the
// sound player's loop joins it to its own start without a click. The parameters are fixed and
// the carrier's phase is taken from integer sample counts, so every run writes the same bytes.
//
// Usage: make_mode_sounds FOLDER

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;       // the rate the program opens its audio output at
constexpr double kLevel = 0.3;     // of full scale: a soft tone under the flicker
constexpr double kOnShare = 0.5;   // the tone sounds for the first half of each period
constexpr double kRampShare = 0.2; // raised-cosine fade in and out, share of the tone's time

struct ModeSound {
    const char *file;
    int halfPeriodMs; // the mode's flicker half-period: one pulse per two of them
    int carrierHz;    // within 150 to 400 Hz; slower modes get the lower tones
    int pulses;       // per loop: enough for a few seconds, a whole number of carrier cycles
};

const ModeSound kSounds[] = {
    {"1.wav", 225, 180, 10}, // "Trance relaxation": 2.22 Hz, a 4.5 s loop
    {"2.wav", 60, 300, 25},  // "Energy and cheerfulness": 8.33 Hz, 3 s
    {"3.wav", 125, 240, 12}, // "Meditation and creativ": 4 Hz, 3 s
};

// The tone's loudness at `phase` (0 to 1) of a pulse period.
double envelope(double phase)
{
    if (phase >= kOnShare)
        return 0.0;
    const double u = phase / kOnShare;
    const double ramp = u < kRampShare ? u / kRampShare : u > 1.0 - kRampShare ? (1.0 - u) / kRampShare : 1.0;
    return 0.5 - 0.5 * std::cos(M_PI * ramp);
}

std::vector<int16_t> synthesise(const ModeSound &s)
{
    const int64_t period = int64_t(kRate) * 2 * s.halfPeriodMs / 1000; // samples; exact for these rates
    const int64_t length = period * s.pulses;
    std::vector<int16_t> samples(static_cast<size_t>(length));
    for (int64_t n = 0; n < length; ++n) {
        const double carrier = std::sin(2.0 * M_PI * double((n * s.carrierHz) % kRate) / kRate);
        const double value = kLevel * envelope(double(n % period) / double(period)) * carrier;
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_mode_sounds FOLDER\n");
        return 2;
    }
    for (const ModeSound &s : kSounds) {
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
