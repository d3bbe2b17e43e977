/*
 * Walks the chunks of a RIFF/WAVE header for two questions: where the plain samples lie and in
 * what format, and whether converting the whole file would stay within an int-sized buffer. Both
 * walks start after the 12-byte RIFF header and see only the bytes in the given head, while the
 * file's real size bounds what the header claims. They share the limits on channels and rate.
 */
#include "platform/media/WavLayout.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

constexpr quint16 kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
constexpr int kMinChannels = 1, kMaxChannels = 8, kMinFrequency = 1000, kMaxFrequency = 384000;

bool isWave(const QByteArray &head) { return head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE"; }

// Neither reader checks bounds: the caller must know that the two or four bytes lie within the
// array.
quint16 u16(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }

} // namespace

std::optional<WavLayout> wavLayout(const QByteArray &head, qint64 fileBytes)
{
    if (!isWave(head))
        return std::nullopt;
    WavLayout layout;
    bool haveFormat = false;
    qint64 at = 12;
    while (at + 8 <= head.size()) {
        const QByteArray id = head.mid(at, 4);
        const qint64 size = u32(head, at + 4);
        const qint64 body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > head.size())
                return std::nullopt;
            quint16 tag = u16(head, body);
            if (tag == kExtensible) {
                // The sub-format's GUID fills bytes 24 to 39 of the body, hence the 40.
                if (size < 40 || body + 40 > head.size())
                    return std::nullopt;
                tag = u16(head, body + 24); // the first two bytes of the sub-format's GUID
            }
            const int bits = u16(head, body + 14);
            layout.channels = u16(head, body + 2);
            layout.frequency = int(u32(head, body + 4));
            layout.blockAlign = u16(head, body + 12);
            if (tag == kPcm && bits == 8)
                layout.sample = WavLayout::Sample::Unsigned8;
            else if (tag == kPcm && bits == 16)
                layout.sample = WavLayout::Sample::Signed16;
            else if (tag == kPcm && bits == 32)
                layout.sample = WavLayout::Sample::Signed32;
            else if (tag == kFloat && bits == 32)
                layout.sample = WavLayout::Sample::Float32;
            else
                return std::nullopt;
            // The block size must match exactly, so 16-bit stereo has to say 4. This also keeps it
            // above zero for the remainder taken below. A rate too large for int turns negative
            // and fails the minimum.
            if (layout.channels < kMinChannels || layout.channels > kMaxChannels || layout.frequency < kMinFrequency
                || layout.frequency > kMaxFrequency || layout.blockAlign != layout.channels * bits / 8)
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            // The data size is rounded by the block size, so the format must have come first.
            if (!haveFormat)
                return std::nullopt;
            layout.dataOffset = body;
            // With the body at 44, a stated size of 1000 and a file of 1001 bytes, 957 bytes are
            // there; at 4 bytes a frame, 956 are kept.
            const qint64 there = std::max<qint64>(0, fileBytes - body);
            const qint64 bytes = std::min(size, there);
            layout.dataBytes = bytes - bytes % layout.blockAlign;
            return layout;
        }
        // A size of 5 moves on by 6. The sum is 64-bit, so a huge 32-bit size ends the loop
        // instead of wrapping round.
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

bool sdlCanConvertWhole(const QByteArray &head, qint64 fileBytes, int outFrequency, int outChannels)
{
    if (!isWave(head))
        return true;
    for (qint64 at = 12; at + 8 <= head.size();) {
        const qint64 size = u32(head, at + 4);
        const qint64 body = at + 8;
        if (head.mid(at, 4) != "fmt ") {
            at = body + size + (size & 1);
            continue;
        }
        if (size < 16 || body + 16 > head.size())
            return false;
        const int channels = u16(head, body + 2);
        const qint64 frequency = u32(head, body + 4);
        if (channels < kMinChannels || channels > kMaxChannels || frequency < kMinFrequency
            || frequency > kMaxFrequency)
            return false;
        // No sample takes less than 4 bits (ADPCM), so the file holds at most this many frames.
        const qint64 bits = std::max<qint64>(4, u16(head, body + 14));
        // The floor of 4 bits and the channel check above keep the divisor from being zero.
        const qint64 frames = std::max<qint64>(0, fileBytes) * 8 / (bits * channels);
        const qint64 stretch = std::max<qint64>(1, (outFrequency + frequency - 1) / frequency);
        // For 6,000,000 bytes of 16-bit mono at 1000 Hz going to 48000 Hz stereo: 3,000,000 frames
        // * 4 * 2 * 48 * 2 = 2,304,000,000, past the int limit, so refused.
        const qint64 buffer = frames * qint64(sizeof(float)) * std::max(channels, outChannels) * stretch * 2;
        return buffer <= std::numeric_limits<int>::max();
    }
    return false;
}

} // namespace platform
