#pragma once
// What a music file says of itself in its tags (ID3v2 at its start, ID3v1 at its end), and the
// reader that finds it. The player shows a track by its file name; the tags are for the
// desktop's media controls only.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

struct TrackTags {
    QString title;       // empty: the file has none
    QStringList artists; // as many as the tag names
    QString album;
    int trackNumber = 0; // 0: none
    QByteArray cover;    // the embedded picture's bytes (front cover first); empty: none
    QString coverType;   // its MIME type, as the tag states it
};

class TagReader {
public:
    virtual ~TagReader() = default;
    // The tags of the file whose bytes these are (of a long file, its ID3v2 tags and its
    // last megabyte, one after the other); what cannot be read is left out. Never raises.
    // Runs on the worker that reads the track, so it touches nothing shared.
    virtual TrackTags read(const QByteArray &fileBytes) const = 0;
};

} // namespace platform
