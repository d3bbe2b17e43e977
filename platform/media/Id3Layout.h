#pragma once
// Where an MP3 file's music lies between its tags: ID3v2 at the start, APE, Lyrics3 and
// ID3v1 at the end, each found by its own header or footer.
//
// SDL_mixer 2.6 reads a track's tags itself while it opens it, and trusts their lengths: a
// frame longer than its ID3v2 tag makes it read past the file's bytes and crash the program,
// and an APE or Lyrics3 tag that claims more than the file holds makes it refuse the file
// ("bad tags"). The decoder needs no tag, so it is given the music alone (TagReader reads the
// tags the program shows).

#include <QByteArray>

namespace platform {

// The whole length (header, body and footer) of the one ID3v2 tag whose header starts at
// `at`, or 0 when no valid header stands there. Its length is not checked against the bytes.
qsizetype id3v2TagLength(const QByteArray &bytes, qsizetype at = 0);

// The bytes the ID3v2 tags at the start of `bytes` take, header and footer included, each
// one's length from its header; 0 when there is none, or when one claims more than the file
// holds (the decoder then sees the file as it is).
qsizetype leadingId3v2Length(const QByteArray &bytes);

// Where the tags at the end of `bytes` begin (ID3v1, and APE or Lyrics3v2 before it, in any
// number); bytes.size() when there are none. A tag whose length claims more than lies before
// it counts for its footer alone.
qsizetype trailingTagsStart(const QByteArray &bytes);

} // namespace platform
