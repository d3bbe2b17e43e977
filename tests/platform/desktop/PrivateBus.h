#pragma once
// Private message buses for the desktop tests: a session bus and a second daemon that the
// program takes for the system bus, both started before the first test so that the
// program's own connections (made once per run) reach them, never the user's. The buses
// start no service by themselves (testing/private-bus.conf): what the machine has installed
// never answers on them. Recording services run as child processes (recorder.py) and report
// each call as a line.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// Whether the buses came up; tests skip with the reason otherwise.
bool privateBusesRunning();
QString privateBusProblem();
QString sessionBusAddress();
QString systemBusAddress();

// A recorder.py process holding the given roles on the session bus (or the system bus).
class RecordingServices {
public:
    explicit RecordingServices(const QStringList &roles, bool onSystemBus = false);
    ~RecordingServices();
    bool ready() const { return m_ready; }
    // The lines recorded so far, after letting the event loop run until `count` lines are
    // there or `ms` have passed.
    QStringList lines(int count = 0, int ms = 3000);
    // The holds the services keep now, as recorder.py lists them. Asked over the program's
    // own connection, so that every call the program sent before (a release) has reached them;
    // a descriptor closed is not a call: wait for its line first.
    QStringList holds();
    // With --late: the answers kept back are given now.
    void answer();

private:
    std::unique_ptr<QProcess> m_process;
    bool m_onSystemBus;
    QString m_busName; // the recorder's unique name
    QStringList m_lines;
    bool m_ready = false;
};

} // namespace testing_support
