#include "platform/desktop/InhibitQuestion.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform::desktop {

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kResponse = QStringLiteral("Response");

// Unique on the connection, which is all the portal asks of it.
QString nextToken()
{
    static uint count = 0;
    return QStringLiteral("mirvane%1").arg(++count);
}

// Where the portal puts the request a handle_token names: the caller's unique name without
// its ':' and with '_' for '.', then the token.
QString requestPath(const QDBusConnection &bus, const QString &token)
{
    QString sender = bus.baseService();
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

} // namespace

void releaseGrant(const InhibitWay &way, QDBusConnection bus, InhibitGrant &grant)
{
    switch (way.release) {
    case InhibitWay::Release::Cookie: {
        QDBusMessage call =
            QDBusMessage::createMethodCall(way.service, way.path, way.interface, QStringLiteral("UnInhibit"));
        call << grant.cookie;
        bus.send(call);
        break;
    }
    case InhibitWay::Release::Request:
        bus.send(
            QDBusMessage::createMethodCall(way.service, grant.request, kRequestInterface, QStringLiteral("Close")));
        break;
    case InhibitWay::Release::Descriptor:
        break; // logind lets go when the last copy of the descriptor closes, below
    }
    grant = InhibitGrant();
}

InhibitQuestion::InhibitQuestion(const InhibitWay &way, QDBusConnection bus, std::function<void(InhibitGrant)> granted,
                                 std::function<void()> refused)
    : m_way(way), m_bus(std::move(bus)), m_granted(std::move(granted)), m_refused(std::move(refused))
{
    QVariantList arguments = way.arguments;
    if (way.release == InhibitWay::Release::Request && arguments.size() == 3) {
        // Watched before asking: the portal may answer before its reply reaches us.
        const QString token = nextToken();
        // From any sender and any path: the paths are this connection's own.
        m_listening =
            m_bus.connect(QString(), QString(), kRequestInterface, kResponse, this, SLOT(response(QDBusMessage)));
        m_requests << requestPath(m_bus, token);
        QVariantMap options = arguments[2].toMap();
        options.insert(QStringLiteral("handle_token"), token);
        arguments[2] = options;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(way.service, way.path, way.interface, way.method);
    call.setArguments(arguments);
    // Not started for this: a way whose service is missing fails at once.
    call.setAutoStartService(!way.onlyWhenRunning);
    // The bus's own time limit: the asker's wait is shorter, and a reply coming between the
    // two is given back.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &InhibitQuestion::replied);
}

InhibitQuestion::~InhibitQuestion()
{
    if (m_listening)
        m_bus.disconnect(QString(), QString(), kRequestInterface, kResponse, this, SLOT(response(QDBusMessage)));
}

void InhibitQuestion::abandon()
{
    m_abandoned = true;
    m_granted = {};
    m_refused = {};
    // Its asker may be gone: one still out when the program ends goes with the application.
    if (!parent())
        setParent(QCoreApplication::instance());
    // Before the reply there is nothing to give back yet: the reply, or its failure, ends it.
    if (m_replied) {
        if (!m_request.isEmpty())
            closeRequest(m_request);
        finish();
    }
}

void InhibitQuestion::closeRequest(const QString &path)
{
    if (m_closed.contains(path))
        return;
    m_closed << path;
    m_bus.send(QDBusMessage::createMethodCall(m_way.service, path, kRequestInterface, QStringLiteral("Close")));
}

void InhibitQuestion::replied(QDBusPendingCallWatcher *watcher)
{
    m_replied = true;
    if (m_decided)
        return;
    const QDBusMessage answer = watcher->reply();
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        if (m_abandoned)
            finish();
        else
            refuse();
        return;
    }
    const QVariant value = answer.arguments().constFirst();
    InhibitGrant granted;
    switch (m_way.release) {
    case InhibitWay::Release::Cookie:
        granted.cookie = value.toUInt();
        break;
    case InhibitWay::Release::Descriptor:
        granted.descriptor = value.value<QDBusUnixFileDescriptor>();
        break;
    case InhibitWay::Release::Request:
        m_request = value.value<QDBusObjectPath>().path();
        if (!m_requests.contains(m_request))
            m_requests << m_request; // an older portal that chose its own path
        if (m_unclaimed.contains(m_request))
            answered(m_request, m_unclaimed.value(m_request));
        else if (m_abandoned) {
            closeRequest(m_request);
            finish();
        }
        return; // the grant is the request's Response
    }
    if (m_abandoned) {
        releaseGrant(m_way, m_bus, granted);
        finish();
    } else {
        grant(std::move(granted));
    }
}

void InhibitQuestion::response(const QDBusMessage &signal)
{
    if (m_decided)
        return;
    const bool granted = signal.arguments().value(0).toUInt() == 0;
    if (m_requests.contains(signal.path()))
        answered(signal.path(), granted);
    else if (!m_replied)
        m_unclaimed.insert(signal.path(), granted);
}

void InhibitQuestion::answered(const QString &request, bool granted)
{
    if (m_abandoned) {
        // Only a grant leaves the request open; the reply, if still to come, names it too.
        if (granted)
            closeRequest(request);
        finish();
        return;
    }
    if (granted) {
        InhibitGrant held;
        held.request = request;
        grant(std::move(held));
    } else {
        closeRequest(request);
        refuse();
    }
}

void InhibitQuestion::grant(InhibitGrant granted)
{
    const std::function<void(InhibitGrant)> report = std::move(m_granted);
    finish();
    report(std::move(granted));
}

void InhibitQuestion::refuse()
{
    const std::function<void()> report = std::move(m_refused);
    finish();
    report();
}

void InhibitQuestion::finish()
{
    if (m_decided)
        return;
    m_decided = true;
    if (m_listening)
        m_bus.disconnect(QString(), QString(), kRequestInterface, kResponse, this, SLOT(response(QDBusMessage)));
    m_listening = false;
    deleteLater();
}

} // namespace platform::desktop
