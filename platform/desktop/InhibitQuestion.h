#pragma once
// One way of holding something off (a service, its method and how its grant is given back),
// and one asking of it. A question reports its answer once: a grant, or a refusal (an error
// reply; from the portal, a Response other than 0). Its asker may stop waiting for it at any
// time (abandon()): from then on whatever it still grants is given back as it comes, and the
// question deletes itself once nothing more can come, so nothing stays held that the program
// does not know of.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

class QDBusPendingCallWatcher;

namespace platform::desktop {

struct InhibitWay {
    enum class Bus { Session, System };
    // How the request is given back: UnInhibit with the cookie the service returned, Close
    // on the request object it returned (the portal, whose grant is that request's
    // Response 0), or closing the descriptor (logind).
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

// What a way granted; the member its Release names is set.
struct InhibitGrant {
    uint cookie = 0;
    QString request;
    QDBusUnixFileDescriptor descriptor;
};

// Gives the grant back; the grant is empty after it.
void releaseGrant(const InhibitWay &way, QDBusConnection bus, InhibitGrant &grant);

class InhibitQuestion final : public QObject {
    Q_OBJECT

public:
    // Asks at once. granted or refused is called once, from the event loop, and never after
    // abandon(); the question deletes itself after calling it.
    InhibitQuestion(const InhibitWay &way, QDBusConnection bus, std::function<void(InhibitGrant)> granted,
                    std::function<void()> refused);
    ~InhibitQuestion() override;

    // No answer is wanted any more: what comes is given back, and the question goes.
    void abandon();

private slots:
    void response(const QDBusMessage &signal);

private:
    void replied(QDBusPendingCallWatcher *watcher);
    void answered(const QString &request, bool granted);
    void closeRequest(const QString &path);
    void grant(InhibitGrant grant);
    void refuse();
    void finish();

    InhibitWay m_way;
    QDBusConnection m_bus;
    std::function<void(InhibitGrant)> m_granted;
    std::function<void()> m_refused;
    bool m_abandoned = false;
    bool m_decided = false;
    bool m_replied = false;
    // Every request's Response is heard, from before the call: the portal may answer before
    // its reply is read. This question's requests are the one its handle_token names and the
    // one the reply named, where an older portal chose another; an answer on another path
    // before the reply may be that one's, and is kept until the reply tells.
    bool m_listening = false;
    QStringList m_requests;
    QMap<QString, bool> m_unclaimed; // path -> granted
    QString m_request;               // as the reply named it
    QStringList m_closed;
};

} // namespace platform::desktop
