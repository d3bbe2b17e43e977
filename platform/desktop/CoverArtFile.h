#pragma once
// The cover picture of the track the media controls show, as a file: MPRIS hands the desktop
// a URL (mpris:artUrl), not the picture. One file at a time in the program's cache folder,
// named anew for each picture (a panel keeps a picture it has loaded by its URL), removed once
// another picture or none is shown, and when this object goes at the program's end.
//
// The cache folder may lie on a file system that stops answering, like any other: the file is
// written and removed on a worker through a bounded call. A picture not written in time is not
// shown (its file is removed once the write ends), and the track is shown without it.

#include <QByteArray>
#include <QString>

namespace platform::desktop {

class CoverArtFile {
public:
    // `folder` ends in "/" and is made at the first write; empty: no picture is ever shown.
    explicit CoverArtFile(QString folder);
    ~CoverArtFile();
    CoverArtFile(const CoverArtFile &) = delete;
    CoverArtFile &operator=(const CoverArtFile &) = delete;

    // The path of a file holding `picture`, written unless it is the picture already shown;
    // empty for no picture, or when none could be written in time.
    QString show(const QByteArray &picture);

private:
    QString m_folder;
    QByteArray m_picture; // what was asked last
    QString m_path;       // the file holding it; empty: none
    int m_written = 0;    // numbers the files
};

} // namespace platform::desktop
