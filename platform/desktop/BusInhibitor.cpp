#include "platform/desktop/BusInhibitor.h"

#include "platform/desktop/SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>

namespace platform::desktop {

namespace {

const QString kApplication = QStringLiteral("Mirvane");
// A service that does not answer in this time counts as missing.
constexpr int kAnswerMs = 3000;

std::optional<QDBusConnection> busOf(const InhibitWay &way)
{
    return way.bus == InhibitWay::Bus::Session ? sessionBus() : systemBus();
}

InhibitWay portal(uint flags, const QString &reason)
{
    QVariantMap options{{QStringLiteral("reason"), reason}};
    return {InhibitWay::Bus::Session,
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Inhibit"),
            QStringLiteral("Inhibit"),
            {QString(), flags, options},
            InhibitWay::Release::Request};
}

// The ScreenSaver services of the desktops: one method pair, each desktop under its own name.
InhibitWay screenSaver(const QString &service, const QString &path, const QString &reason)
{
    return {InhibitWay::Bus::Session,    service, path, service, QStringLiteral("Inhibit"), {kApplication, reason},
            InhibitWay::Release::Cookie, true};
}

} // namespace

std::vector<InhibitWay> sleepWays()
{
    const QString reason = QStringLiteral("Playing music");
    constexpr uint kSuspend = 4;
    // clang-format off
    return {
        portal(kSuspend, reason),
        {InhibitWay::Bus::Session, QStringLiteral("org.freedesktop.PowerManagement"), QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"),
         QStringLiteral("org.freedesktop.PowerManagement.Inhibit"), QStringLiteral("Inhibit"), {kApplication, reason},
         InhibitWay::Release::Cookie},
        {InhibitWay::Bus::System, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
         QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"),
         {QStringLiteral("idle"), kApplication, reason, QStringLiteral("block")}, InhibitWay::Release::Descriptor},
    };
    // clang-format on
}

std::vector<InhibitWay> screenSaverWays()
{
    const QString reason = QStringLiteral("A relaxation session is running");
    constexpr uint kIdle = 8;
    return {
        screenSaver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                    reason),
        screenSaver(QStringLiteral("org.xfce.ScreenSaver"), QStringLiteral("/org/xfce/ScreenSaver"), reason),
        screenSaver(QStringLiteral("org.mate.ScreenSaver"), QStringLiteral("/org/mate/ScreenSaver"), reason),
        screenSaver(QStringLiteral("org.cinnamon.ScreenSaver"), QStringLiteral("/org/cinnamon/ScreenSaver"), reason),
        portal(kIdle, reason),
    };
}

BusInhibitor::BusInhibitor(std::vector<InhibitWay> ways) : m_ways(std::move(ways)), m_context(new QObject) {}

BusInhibitor::~BusInhibitor()
{
    // The end of the program gives the request back as the bus would when it goes; an answer
    // still on its way is waited for (a call gives up after kAnswerMs), so that what it
    // grants is given back too.
    m_wanted = false;
    if (m_asking) {
        m_asking->waitForFinished();
        if (m_asking) // its finished() was not delivered while waiting
            asked(m_askingWay, m_asking);
    }
    release();
    delete m_context; // no reply reaches this object after it
}

void BusInhibitor::setInhibited(bool inhibited)
{
    m_wanted = inhibited;
    if (inhibited) {
        if (m_heldWay < 0 && !m_asking)
            ask(0);
    } else if (m_heldWay >= 0) {
        release();
    }
}

void BusInhibitor::ask(size_t way)
{
    for (; way < m_ways.size(); ++way) {
        const InhibitWay &w = m_ways[way];
        const std::optional<QDBusConnection> bus = busOf(w);
        if (!bus)
            continue;
        if (w.onlyWhenRunning && !bus->interface()->isServiceRegistered(w.service).value())
            continue;
        QDBusMessage call = QDBusMessage::createMethodCall(w.service, w.path, w.interface, w.method);
        call.setArguments(w.arguments);
        // Not started for this: a way whose service is missing fails at once.
        call.setAutoStartService(!w.onlyWhenRunning);
        auto *watcher = new QDBusPendingCallWatcher(bus->asyncCall(call, kAnswerMs), m_context);
        m_asking = watcher;
        m_askingWay = way;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_context,
                         [this, way](QDBusPendingCallWatcher *reply) { asked(way, reply); });
        return;
    }
    m_asking = nullptr;
}

void BusInhibitor::asked(size_t way, QDBusPendingCallWatcher *reply)
{
    reply->deleteLater();
    m_asking = nullptr;
    const QDBusMessage answer = reply->reply();
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        if (m_wanted)
            ask(way + 1);
        return;
    }
    const QVariant value = answer.arguments().constFirst();
    m_heldWay = int(way);
    switch (m_ways[way].release) {
    case InhibitWay::Release::Cookie:
        m_cookie = value.toUInt();
        break;
    case InhibitWay::Release::Request:
        m_request = value.value<QDBusObjectPath>().path();
        break;
    case InhibitWay::Release::Descriptor:
        m_descriptor = value.value<QDBusUnixFileDescriptor>();
        break;
    }
    // Released while the question was on its way.
    if (!m_wanted)
        release();
}

void BusInhibitor::release()
{
    if (m_heldWay < 0)
        return;
    const InhibitWay &w = m_ways[size_t(m_heldWay)];
    m_heldWay = -1;
    const std::optional<QDBusConnection> bus = busOf(w);
    switch (w.release) {
    case InhibitWay::Release::Cookie:
        if (bus) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(w.service, w.path, w.interface, QStringLiteral("UnInhibit"));
            call << m_cookie;
            bus->send(call);
        }
        break;
    case InhibitWay::Release::Request:
        if (bus)
            bus->send(QDBusMessage::createMethodCall(
                w.service, m_request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close")));
        m_request.clear();
        break;
    case InhibitWay::Release::Descriptor:
        m_descriptor = QDBusUnixFileDescriptor(); // logind lets go when the last copy closes
        break;
    }
    m_cookie = 0;
}

} // namespace platform::desktop
