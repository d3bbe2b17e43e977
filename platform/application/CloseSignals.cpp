#include "platform/application/CloseSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

int s_pipe[2] = {-1, -1};
volatile sig_atomic_t s_received = 0;
struct sigaction s_previous[std::size(kSignals)];

extern "C" void onCloseSignal(int signal)
{
    if (s_received) {
        // The second request: the default action (the end of the process), now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    s_received = signal;
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe loses nothing that matters: one byte is already waiting to be read.
    [[maybe_unused]] const ssize_t written = write(s_pipe[1], &number, 1);
    errno = savedErrno;
}

} // namespace

CloseSignals::CloseSignals(std::function<void(int)> onClose) : m_onClose(std::move(onClose))
{
    Q_ASSERT(s_pipe[0] < 0);
    if (pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        s_pipe[0] = s_pipe[1] = -1;
        return; // no way to hear the signals: they keep their default action
    }
    s_received = 0;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &s_previous[i]);
}

CloseSignals::~CloseSignals()
{
    if (s_pipe[0] < 0)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &s_previous[i], nullptr);
    delete m_notifier;
    close(s_pipe[0]);
    close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void CloseSignals::readSignal()
{
    unsigned char number = 0;
    bool got = false;
    while (read(s_pipe[0], &number, 1) == 1)
        got = true;
    if (!got || m_called)
        return;
    m_called = true;
    if (m_onClose)
        m_onClose(number);
}

} // namespace platform
