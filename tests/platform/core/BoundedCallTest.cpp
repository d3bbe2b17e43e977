// The bounded call the window's thread makes into the file system: a result in time comes
// back (or what the work raised), a late one goes on without the caller and reaches the main
// thread through the event loop, and a stalled worker holds nothing.

#include "platform/core/BoundedCall.h"

#include <QCoreApplication>
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>

using platform::callWithin;
using namespace std::chrono_literals;

namespace {

// Runs the event loop until `done` holds; false if it never does (a thread hand-over, not a
// measured time: the limit only keeps a broken build from hanging).
template <typename Done>
bool processEventsUntil(Done done)
{
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The bounds as given, not widened as for the other tests (tests/support/main.cpp).
class BoundedCall : public ::testing::Test {
protected:
    BoundedCall() { platform::setLeastBoundForTests(std::chrono::milliseconds(0)); }
    ~BoundedCall() override { platform::setLeastBoundForTests(std::chrono::seconds(30)); }
};

} // namespace

TEST_F(BoundedCall, AResultInTimeComesBackAndAFailureIsRaisedAgain)
{
    EXPECT_EQ(callWithin<int>(5s, [] { return 42; }), std::optional<int>(42));
    EXPECT_THROW(callWithin<int>(5s, []() -> int { throw std::runtime_error("unreadable"); }), std::runtime_error);
}

TEST_F(BoundedCall, ALateResultReachesTheMainThreadThroughTheEventLoop)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::optional<int> late;
    QThread *lateThread = nullptr;
    const auto started = std::chrono::steady_clock::now();
    const std::optional<int> answer = callWithin<int>(
        50ms,
        [released] {
            released.wait(); // a stalled file system
            return 7;
        },
        [&](int value) {
            late = value;
            lateThread = QThread::currentThread();
        });
    EXPECT_FALSE(answer);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "the caller waited for the stalled call";
    QCoreApplication::processEvents();
    EXPECT_FALSE(late) << "delivered before the work returned";

    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return late.has_value(); }));
    EXPECT_EQ(*late, 7);
    EXPECT_EQ(lateThread, QCoreApplication::instance()->thread());
}

TEST_F(BoundedCall, ALateFailureIsDropped)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> finished;
    std::future<void> workDone = finished.get_future();
    bool called = false;
    auto signal = std::make_shared<std::promise<void>>(std::move(finished));
    EXPECT_FALSE(callWithin<int>(
        10ms,
        [released, signal]() -> int {
            released.wait();
            signal->set_value();
            throw std::runtime_error("gone");
        },
        [&](int) { called = true; }));
    release.set_value();
    workDone.wait();
    // Whatever the worker queued is in the loop by now; one more late call marks the end.
    bool marker = false;
    std::promise<void> go;
    std::shared_future<void> goNow = go.get_future().share();
    callWithin<int>(
        0ms,
        [goNow] {
            goNow.wait();
            return 1;
        },
        [&](int) { marker = true; });
    go.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return marker; }));
    EXPECT_FALSE(called);
}
