#pragma once
// The player as the desktop's media controls see it, for the tests of the desktop side: it
// shows what the test sets, and notes each call it is asked (then runs `onAct`, then raises
// `failWith` when that is set, as a player's handler that fails would).

#include "platform/core/Error.h"
#include "platform/desktop/Remote.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace testing_support {

class RecordingRemote final : public platform::desktop::Remote {
public:
    bool isPlaying() const override { return playing; }
    bool isHeld() const override { return held; }
    platform::desktop::RemoteTrack track() const override { return current; }
    qint64 positionMs() const override { return 2500; }
    bool canPlay() const override { return current.index >= 0; }
    bool canGoNext() const override { return true; }
    bool canGoPrevious() const override { return false; }
    int entryCount() const override { return entries; }
    bool isOpening() const override { return opening; }
    void play() override { act(QStringLiteral("play")); }
    void stop() override { act(QStringLiteral("stop")); }
    void playPause() override { act(QStringLiteral("playPause")); }
    void skip(int entries) override { act(QStringLiteral("skip %1").arg(entries)); }
    void raise() override { act(QStringLiteral("raise")); }
    void quit() override { act(QStringLiteral("quit")); }

    bool playing = false;
    bool held = false;
    int entries = 3;
    bool opening = false;
    platform::desktop::RemoteTrack current{0, QStringLiteral("b&c.mp3"), QByteArray("/music/b&c \xff.mp3"), -1};

    QStringList calls;
    std::function<void(const QString &what)> onAct;
    QString failWith;

private:
    void act(const QString &what)
    {
        calls << what;
        if (onAct)
            onAct(what);
        if (!failWith.isEmpty())
            throw platform::Error(failWith);
    }
};

} // namespace testing_support
