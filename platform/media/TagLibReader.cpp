/*
 * Turns a music file's bytes, already in memory, into a TrackTags through TagLib's MPEG file
 * class. The read wraps the bytes in a stream, takes title, album and track number from the tag
 * TagLib joins from those present, then lets two helpers add the artists and the cover from the
 * ID3v2 tag. Nothing is kept between calls.
 */
#include "platform/media/TagLibReader.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/taglib.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>

#include <climits>
#include <limits>

namespace platform {

namespace {

// A picture bigger than this is no cover a panel would show; it is left out.
constexpr unsigned kMaxCoverBytes = 16 * 1024 * 1024;

QString text(const TagLib::String &s) { return QString::fromStdString(s.to8Bit(true)).trimmed(); }

// TPE1 may hold several names; ID3v1 and TagLib's joined text hold one.
QStringList artistsOf(TagLib::MPEG::File &file)
{
    QStringList artists;
    // Passing false asks TagLib not to create a missing tag, so a file without ID3v2 gives null
    // here.
    if (TagLib::ID3v2::Tag *id3v2 = file.ID3v2Tag(false)) {
        const TagLib::ID3v2::FrameList frames = id3v2->frameListMap()["TPE1"];
        if (!frames.isEmpty()) {
            if (const auto *frame = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(frames.front())) {
                for (const TagLib::String &name : frame->fieldList()) {
                    const QString artist = text(name);
                    if (!artist.isEmpty())
                        artists << artist;
                }
            }
        }
    }
    // Reached without an ID3v2 tag, without a TPE1 frame, or when its names are all blank after
    // trimming.
    if (artists.isEmpty()) {
        const QString artist = text(file.tag()->artist());
        if (!artist.isEmpty())
            artists << artist;
    }
    return artists;
}

void readCover(TagLib::MPEG::File &file, TrackTags *tags)
{
    TagLib::ID3v2::Tag *id3v2 = file.ID3v2Tag(false);
    if (!id3v2)
        return;
    const TagLib::ID3v2::AttachedPictureFrame *chosen = nullptr;
    for (const TagLib::ID3v2::Frame *frame : id3v2->frameListMap()["APIC"]) {
        const auto *picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(frame);
        if (!picture || picture->picture().isEmpty() || picture->picture().size() > kMaxCoverBytes)
            continue;
        // The first usable picture stands until a front cover replaces it, and later front covers
        // change nothing: back, front A, front B gives front A.
        if (!chosen
            || (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover
                && chosen->type() != TagLib::ID3v2::AttachedPictureFrame::FrontCover))
            chosen = picture;
    }
    if (!chosen)
        return;
    // The frame belongs to the file object, so the bytes are copied into the QByteArray to outlive
    // it.
    const TagLib::ByteVector bytes = chosen->picture();
    tags->cover = QByteArray(bytes.data(), int(bytes.size()));
    tags->coverType = text(chosen->mimeType());
}

} // namespace

TrackTags TagLibReader::read(const QByteArray &fileBytes) const
{
    TrackTags tags;
    // ByteVector takes its length as an unsigned int; a larger size would be cut by the cast
    // below.
    if (fileBytes.isEmpty() || quint64(fileBytes.size()) > std::numeric_limits<unsigned int>::max())
        return tags;
    // An exception also drops the fields filled before it, as the handler returns a fresh
    // TrackTags.
    try {
        TagLib::ByteVectorStream stream(TagLib::ByteVector(fileBytes.constData(), unsigned(fileBytes.size())));
        // No audio properties: the decoder measures the track.
#if TAGLIB_MAJOR_VERSION >= 2
        TagLib::MPEG::File file(&stream, false);
#else
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
#endif
        if (!file.isValid() || !file.tag())
            return tags;
        const TagLib::Tag *tag = file.tag();
        tags.title = text(tag->title());
        tags.album = text(tag->album());
        // A number too large for int becomes 0, which means none.
        tags.trackNumber = tag->track() <= unsigned(INT_MAX) ? int(tag->track()) : 0;
        tags.artists = artistsOf(file);
        readCover(file, &tags);
    } catch (...) {
        // A tag TagLib cannot take (an allocation its frame lengths asked for) is no tag.
        return TrackTags();
    }
    return tags;
}

} // namespace platform
