#include "platform/media/WavLayout.h"

#include <QtEndian>

namespace platform {

namespace {

constexpr quint16 kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

quint16 u16(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }

} // namespace

std::optional<WavLayout> wavLayout(const QByteArray &head, qint64 fileBytes)
{
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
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
            if (layout.channels < 1 || layout.channels > 8 || layout.frequency < 1000 || layout.frequency > 384000
                || layout.blockAlign != layout.channels * bits / 8)
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            layout.dataOffset = body;
            const qint64 there = std::max<qint64>(0, fileBytes - body);
            const qint64 bytes = std::min(size, there);
            layout.dataBytes = bytes - bytes % layout.blockAlign;
            return layout;
        }
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

} // namespace platform
