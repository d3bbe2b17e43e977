/*
 * Walks a list of D-Bus inhibit calls, with one asynchronous question out at a time, until one is
 * granted. setInhibited() starts ask() at the first way; the question's callbacks or the wait
 * timer then store the grant or go on to the way after m_askingWay. m_wanted holds the latest wish
 * and is checked at each outcome, so a wish withdrawn meanwhile ends the walk or gives the grant
 * straight back.
 */
#include "platform/desktop/BusInhibitor.h"

#include "platform/desktop/SessionBus.h"

#include "platform/core/Error.h"

#include <QDBusConnectionInterface>

namespace platform::desktop {

namespace {

const QString kApplication = QStringLiteral("Mirvane");

std::optional<QDBusConnection> busOf(const InhibitWay &way)
{
    return way.bus == InhibitWay::Bus::Session ? sessionBus() : systemBus();
}

InhibitWay portal(uint flags, const QString &reason)
{
    // The options must stay the third of exactly three arguments: InhibitQuestion adds its
    // handle_token to that map.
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
    // The service name doubles as the interface name. The final true is onlyWhenRunning, so ask()
    // passes over a desktop whose service is not on the bus.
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

BusInhibitor::BusInhibitor(Clock &clock, std::vector<InhibitWay> ways, int answerMs)
    : m_ways(std::move(ways)), m_wait(clock, [this] { stopWaiting(); })
{
    m_wait.setInterval(answerMs);
}

BusInhibitor::~BusInhibitor()
{
    // A question still out goes on by itself and gives back what it grants: the program may
    // run on after this object (a test does).
    m_wanted = false;
    if (m_question)
        m_question->abandon();
    release();
}

void BusInhibitor::setInhibited(bool inhibited)
{
    m_wanted = inhibited;
    if (inhibited) {
        // Asking again while a grant is held or a question is out changes nothing. Once every way
        // has failed neither holds, so another call starts over from way 0.
        if (m_heldWay < 0 && !m_question)
            ask(0);
    } else {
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
        // This lookup waits for the bus daemon's reply; a failed lookup reads as false and skips
        // the way.
        if (w.onlyWhenRunning && !bus->interface()->isServiceRegistered(w.service).value())
            continue;
        m_askingWay = way;
        // The question deletes itself when it is decided, so m_question is only ever cleared here,
        // not deleted.
        m_question = new InhibitQuestion(
            w, *bus, [this](InhibitGrant grant) { granted(std::move(grant)); }, [this] { refused(); });
        try {
            m_wait.setEnabled(true);
        } catch (const OutOfResources &) {
            // Without its timer this way is waited for as long as the bus waits for it.
        }
        return;
    }
}

void BusInhibitor::granted(InhibitGrant grant)
{
    m_question = nullptr;
    m_wait.setEnabled(false);
    m_heldWay = int(m_askingWay);
    m_grant = std::move(grant);
    // Released while the question was on its way.
    if (!m_wanted)
        release();
}

void BusInhibitor::refused()
{
    m_question = nullptr;
    // Disabled before the next ask(), because enabling a timer that is already enabled keeps its
    // running period: after a refusal at 2000 ms of 3000, the next way would get only 1000 ms.
    m_wait.setEnabled(false);
    if (m_wanted)
        ask(m_askingWay + 1);
}

void BusInhibitor::stopWaiting()
{
    m_wait.setEnabled(false);
    if (!m_question)
        return;
    // Abandoning empties the question's callbacks, so a late answer cannot reach granted() or
    // refused() and disturb the way asked next.
    m_question->abandon();
    m_question = nullptr;
    if (m_wanted)
        ask(m_askingWay + 1);
}

void BusInhibitor::release()
{
    // With only a question out there is nothing to give back yet; granted() calls this again when
    // the answer comes.
    if (m_heldWay < 0)
        return;
    const InhibitWay &w = m_ways[size_t(m_heldWay)];
    m_heldWay = -1;
    if (const std::optional<QDBusConnection> bus = busOf(w))
        releaseGrant(w, *bus, m_grant);
    // Runs even without a bus, where no message can be sent; dropping the grant also closes this
    // copy of a logind descriptor.
    m_grant = InhibitGrant();
}

} // namespace platform::desktop
