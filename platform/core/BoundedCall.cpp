#include "platform/core/BoundedCall.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>

namespace platform {

namespace {

// The object late results are queued to. It lives on the main thread and is deleted, under
// the lock, as the application object goes (which drops what is still queued to it); a
// worker finishing after that finds none. Never destroyed itself: a worker may finish while
// the process exits.
struct Receiver {
    std::mutex mutex;
    QObject *object = nullptr;
};

Receiver &receiver()
{
    static Receiver *r = new Receiver;
    return *r;
}

void dropReceiver()
{
    Receiver &r = receiver();
    std::lock_guard<std::mutex> lock(r.mutex);
    delete r.object;
    r.object = nullptr;
}

// Made on the main thread by the first call from there; a later application object gets
// one of its own.
void ensureReceiver()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    Receiver &r = receiver();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.object)
        return;
    r.object = new QObject;
    qAddPostRoutine(dropReceiver);
}

} // namespace

void postToMainThread(std::function<void()> call)
{
    Receiver &r = receiver();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.object)
        QMetaObject::invokeMethod(r.object, std::move(call), Qt::QueuedConnection);
}

namespace bounded_call_detail {
void prepareLateDelivery() { ensureReceiver(); }
} // namespace bounded_call_detail

namespace {
std::atomic<long long> s_leastBoundMs{0};
} // namespace

void setLeastBoundForTests(std::chrono::milliseconds least) { s_leastBoundMs = least.count(); }

std::chrono::milliseconds bounded_call_detail::leastBound() { return std::chrono::milliseconds(s_leastBoundMs.load()); }

} // namespace platform
