/*
 * Starts two dbus-daemon processes before the first test and points this process's bus variables
 * at them, then runs Python recorders against one or the other. A set-up step that fails leaves
 * its reason in a shared string instead of failing the run, and the tests ask for that reason. A
 * recorder reads the daemons' addresses when constructed, so it has to be created after the
 * set-up. Its output is gathered line by line into one growing list, while questions about its
 * state go over D-Bus.
 */
#include "tests/platform/desktop/PrivateBus.h"

#include "platform/desktop/SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace testing_support {

namespace {

struct Daemon {
    // Runs before the members are destroyed, so the daemon gets up to 3 seconds to end by itself
    // before QProcess's own destructor kills it.
    ~Daemon()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
    QProcess process;
    QString address;
};

// Empty before the set-up as well as after a good one, which is why privateBusesRunning() also
// checks both pointers.
QString s_problem;
Daemon *s_session = nullptr;
Daemon *s_system = nullptr;

// Returns a daemon the caller owns, or null if it did not start or printed nothing within 5
// seconds each.
Daemon *startDaemon()
{
    auto *daemon = new Daemon;
    // Without --nofork the daemon could detach, and terminating the child would not reach it. The
    // address is printed on descriptor 1, the output read below.
    daemon->process.start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--config-file=" MIRVANE_PRIVATE_BUS_CONFIG), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
    if (!daemon->process.waitForStarted(5000) || !daemon->process.waitForReadyRead(5000)) {
        delete daemon;
        return nullptr;
    }
    daemon->address = QString::fromUtf8(daemon->process.readLine()).trimmed();
    return daemon;
}

class Buses final : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            s_problem = QStringLiteral("dbus-daemon is not installed (scripts/install-deps.sh --test)");
            return;
        }
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral("import dbus, gi.repository.GLib")});
        // A missing interpreter fails the wait, a missing module gives a non-zero exit code.
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0) {
            s_problem = QStringLiteral("python3-dbus or python3-gi is not installed (scripts/install-deps.sh --test)");
            return;
        }
        s_session = startDaemon();
        s_system = startDaemon();
        // One daemon alone counts as a failure; TearDown still deletes it, and deleting the null
        // one does nothing.
        if (!s_session || !s_system) {
            s_problem = QStringLiteral("dbus-daemon did not start");
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", s_session->address.toUtf8());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", s_system->address.toUtf8());
    }
    void TearDown() override
    {
        delete s_session;
        delete s_system;
    }
};

// Registers during static initialisation, ahead of RUN_ALL_TESTS; googletest owns the object and
// deletes it.
const auto *const s_buses = ::testing::AddGlobalTestEnvironment(new Buses);

} // namespace

bool privateBusesRunning() { return s_problem.isEmpty() && s_session && s_system; }
QString privateBusProblem() { return s_problem; }
QString sessionBusAddress() { return s_session ? s_session->address : QString(); }
QString systemBusAddress() { return s_system ? s_system->address : QString(); }

RecordingServices::RecordingServices(const QStringList &roles, bool onSystemBus)
    : m_process(std::make_unique<QProcess>()), m_onSystemBus(onSystemBus)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The session variable carries the address in both cases, even when it is the system bus's.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), onSystemBus ? systemBusAddress() : sessionBusAddress());
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(MIRVANE_RECORDER)} + roles);
    // The first line has to be "ready " and the bus name: "ready :1.5" leaves ":1.5" after the six
    // characters are cut. It is taken out of the list, so it never counts as a recorded line.
    m_ready = m_process->waitForStarted(5000) && !lines(1, 10000).isEmpty()
              && m_lines.constFirst().startsWith(QLatin1String("ready "));
    if (m_ready)
        m_busName = m_lines.takeFirst().mid(6);
}

RecordingServices::~RecordingServices()
{
    m_process->terminate();
    if (!m_process->waitForFinished(3000))
        m_process->kill();
    m_process->waitForFinished(3000);
    // Its names leave the bus with it, all at once as the daemon sees it go: the next test
    // must not find them.
    const std::optional<QDBusConnection> bus =
        m_onSystemBus ? platform::desktop::systemBus() : platform::desktop::sessionBus();
    if (bus && !m_busName.isEmpty())
        (void)QTest::qWaitFor([&] { return !bus->interface()->isServiceRegistered(m_busName).value(); }, 30000);
}

// A failure comes back as a one-item list with its text, so a comparison in a test shows the
// reason.
QStringList RecordingServices::holds()
{
    const std::optional<QDBusConnection> bus =
        m_onSystemBus ? platform::desktop::systemBus() : platform::desktop::sessionBus();
    if (!bus)
        return {QStringLiteral("no bus")};
    const QDBusReply<QStringList> reply = bus->call(QDBusMessage::createMethodCall(
        m_busName, QStringLiteral("/Recorder"), QStringLiteral("org.mirvane.Recorder"), QStringLiteral("Holds")));
    return reply.isValid() ? reply.value() : QStringList{reply.error().message()};
}

void RecordingServices::answer()
{
    m_process->write("answer\n");
    // Pushes the line out now, without needing the event loop to run.
    m_process->waitForBytesWritten(3000);
}

// `count` is the total since the ready line, not the number of new lines: after lines(1), lines(2)
// waits for one more and returns both.
QStringList RecordingServices::lines(int count, int ms)
{
    const auto read = [this] {
        while (m_process->canReadLine())
            m_lines << QString::fromUtf8(m_process->readLine()).trimmed();
    };
    // Whether the count came or the time ran out, the caller judges the lines it gets.
    const bool enough = QTest::qWaitFor(
        [&] {
            read();
            // With a count of 0 this is never true, so the whole of `ms` passes and late lines are
            // still caught.
            return m_lines.size() >= count && count > 0;
        },
        ms);
    Q_UNUSED(enough);
    read();
    return m_lines;
}

} // namespace testing_support
