#pragma once
// Measures a pulsed tone, as the modes' sounds are: how often its loudness rises and falls,
// its pitch and its level. Shared by the sound files' own test and the tool that end-to-end
// scripts run on what SDL's disk driver recorded.

#include <QByteArray>
#include <QString>
#include <cmath>
#include <vector>

namespace testing_support {

struct SoundMeasure {
    double pulseHz = 0;   // the strongest rate of the loudness between 0.5 and 20 Hz
    double carrierHz = 0; // the strongest pitch between 100 and 500 Hz
    double rms = 0;       // of full scale, over the stretch that sounds
    double seconds = 0;   // that stretch, from the first to the last sample that is not silent
};

// Mono samples of full scale 1: 16-bit signed little-endian frames of `channels` channels,
// the channels averaged.
inline std::vector<float> samplesOf(const QByteArray &pcm, int channels)
{
    std::vector<float> out;
    const qsizetype frames = pcm.size() / (2 * channels);
    out.reserve(size_t(frames));
    const auto *p = reinterpret_cast<const unsigned char *>(pcm.constData());
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c, p += 2)
            sum += float(int16_t(uint16_t(p[0] | (p[1] << 8)))) / 32768.0f;
        out.push_back(sum / float(channels));
    }
    return out;
}

// The frequency between `low` and `high` (steps of `step`) where the series, taken at
// `rate` values a second, is strongest (Goertzel's recurrence at each frequency).
inline double strongestFrequency(const std::vector<double> &x, double rate, double low, double high, double step)
{
    double best = low, bestPower = -1;
    for (double f = low; f <= high; f += step) {
        const double w = 2 * M_PI * f / rate, c = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (double v : x) {
            const double s0 = v + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

inline SoundMeasure measure(const std::vector<float> &all, int rate)
{
    SoundMeasure m;
    // The disk driver records silence before the sound starts and after it stops.
    constexpr float kSilent = 1.0f / 1024;
    size_t first = 0, last = all.size();
    while (first < last && std::fabs(all[first]) < kSilent)
        ++first;
    while (last > first && std::fabs(all[last - 1]) < kSilent)
        --last;
    if (last - first < size_t(rate / 10))
        return m;
    m.seconds = double(last - first) / rate;

    // Loudness in 5 ms frames, its mean taken off, for the pulse rate.
    const size_t hop = size_t(rate / 200);
    std::vector<double> loudness;
    double sumSquares = 0;
    for (size_t at = first; at + hop <= last; at += hop) {
        double frame = 0;
        for (size_t i = at; i < at + hop; ++i)
            frame += double(all[i]) * all[i];
        sumSquares += frame;
        loudness.push_back(std::sqrt(frame / hop));
    }
    m.rms = std::sqrt(sumSquares / double(loudness.size() * hop));
    double mean = 0;
    for (double v : loudness)
        mean += v;
    mean /= double(loudness.size());
    for (double &v : loudness)
        v -= mean;
    m.pulseHz = strongestFrequency(loudness, 200.0, 0.5, 20.0, 0.005);

    // The pitch over at most the first two seconds of sound.
    const size_t n = std::min(last - first, size_t(rate) * 2);
    const std::vector<double> head(all.begin() + long(first), all.begin() + long(first + n));
    m.carrierHz = strongestFrequency(head, rate, 100.0, 500.0, 0.5);
    return m;
}

} // namespace testing_support
