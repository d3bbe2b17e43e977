#pragma once
// What the folder music player drives: the play list's entries and its selection, the track
// name, the elapsed time, the Play/Stop button's caption, and the "Replay all" box it reads.
// The program's view is the menu window's widgets (PlayerWidgets); tests may record the calls.

#include <QByteArray>
#include <QString>

class PlayerView {
public:
    virtual ~PlayerView() = default;

    virtual int entryCount() const = 0;
    // The selected entry, -1 for none; an index out of range selects nothing.
    virtual int selectedEntry() const = 0;
    virtual void selectEntry(int index) = 0;
    // The shown text and the file-name bytes of an entry; an index out of range raises the
    // Error "List index out of bounds (%d)", which is what a play with nothing selected reports.
    virtual QString entryText(int index) const = 0;
    virtual QByteArray entryName(int index) const = 0;

    virtual void showTrackName(const QString &name) = 0;
    virtual void showElapsed(const QString &elapsed) = 0;
    virtual void showButtonCaption(const QString &caption) = 0;

    // Whether the end of the list wraps to its start (the "Replay all" box is ticked).
    virtual bool replayAll() const = 0;
};
