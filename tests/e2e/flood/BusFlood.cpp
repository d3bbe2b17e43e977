// bus_flood SERVICE SECONDS [IN_FLIGHT]: a misbehaving media-control client on the session
// bus: Play, Next, PlayPause to SERVICE's MPRIS player, round and round, as fast as the bus
// and the player answer, with up to IN_FLIGHT calls (default 64) awaiting their answer at any
// time, for SECONDS; IN_FLIGHT 0: as fast as the bus daemon takes them, answers unread.
// Prints the calls answered (sent, with 0), those that failed, and the calls a second.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bus_flood SERVICE SECONDS [IN_FLIGHT]\n");
        return 2;
    }
    const QString service = QString::fromLocal8Bit(argv[1]);
    const qint64 durationMs = qint64(QByteArray(argv[2]).toDouble() * 1000);
    const int inFlightMost = argc > 3 ? QByteArray(argv[3]).toInt() : 64;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "bus_flood: no session bus\n");
        return 2;
    }
    const char *const methods[] = {"Play", "Next", "PlayPause"};
    qint64 sent = 0, answered = 0, failed = 0;
    int inFlight = 0;
    QElapsedTimer clock;
    clock.start();
    std::function<void()> sendMore = [&] {
        while (inFlight < inFlightMost && clock.elapsed() < durationMs) {
            QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/mpris/MediaPlayer2"),
                                                               QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                                               QString::fromLatin1(methods[sent % 3]));
            auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000), &app);
            ++sent;
            ++inFlight;
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &app, [&](QDBusPendingCallWatcher *w) {
                --inFlight;
                if (w->isError())
                    ++failed;
                else
                    ++answered;
                w->deleteLater();
                if (clock.elapsed() < durationMs)
                    sendMore();
                else if (inFlight == 0)
                    app.quit();
            });
        }
    };
    if (inFlightMost == 0) {
        // Without waiting for answers: batches of calls, each followed by a round trip to the
        // bus daemon only, which has then passed the batch on, however slowly the player reads.
        QDBusMessage daemon = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
        while (clock.elapsed() < durationMs) {
            for (int i = 0; i < 500; ++i) {
                QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/mpris/MediaPlayer2"),
                                                                   QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                                                   QString::fromLatin1(methods[sent % 3]));
                bus.send(call);
                ++sent;
            }
            if (bus.call(daemon).type() != QDBusMessage::ReplyMessage)
                ++failed;
        }
        answered = sent;
    } else {
        sendMore();
        app.exec();
    }
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("%s %lld failed %lld rate %.0f\n", inFlightMost == 0 ? "sent" : "answered",
                static_cast<long long>(answered), static_cast<long long>(failed), answered / seconds);
    return failed == 0 ? 0 : 1;
}
