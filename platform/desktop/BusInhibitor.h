#pragma once
// An Inhibitor that asks the desktop over its buses, trying each way in turn until one
// answers, and keeps the one request it got until released. The asking runs in the
// background; a release asked for before the answer came releases it as it comes.

#include "platform/desktop/Inhibitor.h"

#include <QDBusUnixFileDescriptor>
#include <QString>
#include <QVariantList>
#include <vector>

class QDBusPendingCallWatcher;
class QObject;

namespace platform::desktop {

struct InhibitWay {
    enum class Bus { Session, System };
    // How the request is given back: UnInhibit with the cookie the service returned, Close
    // on the request object it returned (the portal), or closing the descriptor (logind).
    enum class Release { Cookie, Request, Descriptor };

    Bus bus;
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
    Release release;
    // Asked only while the name has an owner: its service is not started for this.
    bool onlyWhenRunning = false;
};

// The ways to hold off the machine's sleep while music plays (the suspend flag 4 of the
// portal; PowerManagement; logind's idle inhibitor), and the screen saver while a mode runs
// (the desktops' ScreenSaver services; the portal's idle flag 8).
std::vector<InhibitWay> sleepWays();
std::vector<InhibitWay> screenSaverWays();

class BusInhibitor final : public Inhibitor {
public:
    explicit BusInhibitor(std::vector<InhibitWay> ways);
    ~BusInhibitor() override;

    void setInhibited(bool inhibited) override;

private:
    void ask(size_t way);
    void asked(size_t way, QDBusPendingCallWatcher *reply);
    void release();

    std::vector<InhibitWay> m_ways;
    QObject *m_context; // the replies' receiver, gone with this object
    bool m_wanted = false;
    QDBusPendingCallWatcher *m_asking = nullptr; // the question on its way, to this way
    size_t m_askingWay = 0;
    // The request held: the way that gave it and what gives it back.
    int m_heldWay = -1;
    uint m_cookie = 0;
    QString m_request;
    QDBusUnixFileDescriptor m_descriptor;
};

} // namespace platform::desktop
