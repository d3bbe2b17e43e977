#pragma once
// SDL's disk driver as the sound card, for tests that tell what was really heard: the mixed
// output is written to a file in a temporary folder, with the driver's delay cut to 2 ms a
// buffer, so a second of music is written in about fifty milliseconds.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace disk_output {

// The disk driver in place for its lifetime: it shuts the audio output down on both ends,
// so the next open uses the driver set here, and the one after it the driver set before.
class DiskOutput {
public:
    DiskOutput();
    ~DiskOutput();
    DiskOutput(const DiskOutput &) = delete;
    DiskOutput &operator=(const DiskOutput &) = delete;

    // The file the driver writes.
    const QString &path() const { return m_path; }
    // Milliseconds of sound (not silence) in the file so far; the driver may still be writing
    // the last buffer of what the mixer has played: wait for an amount rather than read it once.
    int heardMs() const;
    // Milliseconds of output, sound or silence, in the file so far: the driver's own time.
    int writtenMs() const;
    // From the next open on, the driver writes in real time rather than about twenty times
    // faster: for a test that must catch a track part-way, which a loaded machine would
    // otherwise let play to its end between two looks.
    void inRealTime();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_savedDriver;
};

// SDL_AUDIODRIVER from now on ("" for SDL's own choice), with the audio output shut down so
// that its next open uses it.
void useDriver(const QByteArray &name);

// Polls, in real time, until done() or a deadline generous for a loaded machine (30 s); false
// at the deadline.
bool waitUntil(const std::function<bool()> &done);

} // namespace disk_output
