#pragma once
// The folder music player's view for tests: the list as entries a test sets, and what the
// player last showed. Entries are shown decoded from their file names, as the real list does.

#include "menu/PlayerView.h"
#include "platform/core/Error.h"
#include "platform/core/ErrorSink.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringList>

namespace testing_support {

class RecordingPlayerView final : public PlayerView {
public:
    int entryCount() const override { return int(entries.size()); }
    int selectedEntry() const override { return selected; }
    void selectEntry(int index) override { selected = index >= 0 && index < entryCount() ? index : -1; }
    QString entryText(int index) const override { return QFile::decodeName(entryName(index)); }
    QByteArray entryName(int index) const override
    {
        if (index < 0 || index >= entryCount())
            throw platform::Error(QStringLiteral("List index out of bounds (%1)").arg(index));
        return entries.at(index);
    }
    void showTrackName(const QString &name) override { trackName = name; }
    void showElapsed(const QString &shown) override { elapsed = shown; }
    void showButtonCaption(const QString &shown) override { caption = shown; }
    bool replayAll() const override { return replayAllTicked; }

    QByteArrayList entries;
    int selected = -1;
    bool replayAllTicked = false;
    QString trackName;
    QString elapsed = QStringLiteral("00:00"); // as the window's label reads before the first tick
    QString caption;
};

// The handler guard's sink while it is installed: what the handlers raised, in order.
class RecordingErrorSink final : public platform::ErrorSink {
public:
    RecordingErrorSink() { platform::installErrorSink(this); }
    ~RecordingErrorSink() override { platform::installErrorSink(nullptr); }
    RecordingErrorSink(const RecordingErrorSink &) = delete;
    RecordingErrorSink &operator=(const RecordingErrorSink &) = delete;
    void report(const QString &message) override { messages << message; }
    QStringList messages;
};

} // namespace testing_support
