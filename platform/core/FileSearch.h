#pragma once
// The file search behind the play list, over opendir/readdir so that every name comes back
// byte for byte: a name that is not valid UTF-8 must still be listed and played, and Qt's
// directory listing would skip it or lose its bytes.

#include <QByteArray>
#include <vector>

namespace platform {

// The bare names of the entries of a folder that match a pattern, for a pattern made of a
// folder and a last part with "*" and "?" wildcards ("/home/ann/Music/*.mp3"). Matching
// ignores ASCII case, so that "*.mp3" also finds "SONG.MP3" and "Song.Mp3", as music copied
// from cameras, players and other systems is often named. Every kind of entry counts: hidden
// files, folders, symlinks (dangling ones too), devices.
//
// The names come in natural order, the folder tree's (NaturalOrder.h): list order is play
// order, and "Track 10" must not play before "Track 2", whatever order the file system
// reports. A pattern without a "/" is
// relative to the working directory. A folder that cannot be read gives no names and no error.
// Nothing is held open on return.
std::vector<QByteArray> findFiles(const QByteArray &pattern);

// Wildcard match of one name against one pattern part, ignoring ASCII case.
bool matchesWildcard(const QByteArray &name, const QByteArray &pattern);

} // namespace platform
