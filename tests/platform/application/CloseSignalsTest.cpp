// SIGTERM, SIGHUP and SIGINT become the close the user makes, through the event loop; a
// second one ends the process at once.

#include "platform/application/CloseSignals.h"
#include "platform/widgets/AppWindow.h"
#include "tests/support/TestServices.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

using platform::CloseSignals;

namespace {

QStringList events;

class MainWindow : public platform::AppWindow {
public:
    using AppWindow::AppWindow;
    void createControls() override {}
    void aboutToDestroy() override { events << QStringLiteral("destroyed"); }
};

} // namespace

// Each signal reaches the callback once, on the event loop and not in the handler.
TEST(CloseSignals, EachSignalCallsBackOnTheEventLoop)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        std::vector<int> received;
        CloseSignals closeSignals([&received](int s) { received.push_back(s); });
        std::raise(signal);
        EXPECT_TRUE(received.empty()) << "called inside the signal handler";
        QCoreApplication::processEvents();
        EXPECT_EQ(received, std::vector<int>{signal});
    }
}

// From the first signal on, a second one takes its default action: the process ends, even
// while the event loop never got to the first.
TEST(CloseSignalsDeathTest, SecondSignalEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CloseSignals closeSignals([](int) {});
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::_Exit(3); // not reached
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

// A signal during the event loop closes the main window the normal way: the loop ends,
// the destruction handlers run, and the status is 0 (130 after Ctrl+C).
TEST(CloseSignals, SignalEndsTheRunNormally)
{
    for (const auto &[signal, status] : {std::pair{SIGTERM, 0}, std::pair{SIGHUP, 0}, std::pair{SIGINT, 130}}) {
        SCOPED_TRACE(signal);
        events.clear();
        testing_support::TestServices services;
        {
            platform::Application app(testing_support::makeTestServices(services));
            MainWindow *main = nullptr;
            app.createWindow(main);
            QTimer::singleShot(0, [signal = signal] { std::raise(signal); });
            EXPECT_EQ(app.run(), status);
            EXPECT_TRUE(app.windows().empty());
        }
        EXPECT_EQ(events, QStringList{"destroyed"});
    }
}
