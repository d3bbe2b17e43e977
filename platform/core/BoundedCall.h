#pragma once
// A call into the file system that may never return (a network share whose server went away,
// a FUSE file system that stalls) must not hold the window's thread: such a call runs on a
// thread of its own, and the caller waits for it a bounded time only.
//
// callWithin(bound, work, onLate) runs work() on a new thread and waits at most `bound` from
// the moment work() begins (a loaded machine may take a while to run a new thread at all,
// which says nothing of the file system; that start is waited for up to kThreadStartWait):
//  - finished in time: its result is returned, or what it raised is raised again here;
//  - late: nothing is returned and the caller goes on. The thread is abandoned, not waited for
//    (not even at the program's end); when work() returns after all, onLate gets its result
//    on the main thread through the event loop, provided the application object still
//    exists; otherwise, and when work() raised, the late result is dropped.
// work() runs on another thread: it gets copies of what it needs and touches no widget and no
// state of the caller's. onLate runs on the main thread, and checks for itself whether what
// it answers is still wanted.

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform {

// The longest the window's thread waits for one file-system call. Every such call this
// program makes (a folder listing, reading a settings file, a mode's picture or sound, the
// start of a track) takes well under 10 ms on a local disk, and tens of milliseconds on a
// network share that answers; a user notices a pause from about a quarter of a second.
constexpr std::chrono::milliseconds kFileSystemWait{200};

// The longest the window's thread waits for a new thread to begin its work.
constexpr std::chrono::milliseconds kThreadStartWait{2000};

// For tests: from now on every bound is at least `least` (zero: each as given). A unit test
// tests what a call does, not how fast a loaded machine lets it run; only the tests of the
// bound itself keep it as given.
void setLeastBoundForTests(std::chrono::milliseconds least);

// Has `call` run on the main thread from the event loop, unless the application object is
// gone by then; callable from any thread once a bounded call was made on the main thread.
void postToMainThread(std::function<void()> call);

namespace bounded_call_detail {
// Readies postToMainThread for the calling (main) thread.
void prepareLateDelivery();
std::chrono::milliseconds leastBound();

template <typename R>
struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<R> result;
    std::exception_ptr error;
    bool started = false;
    bool finished = false;
    bool abandoned = false;
    std::function<void(R)> onLate;
};
} // namespace bounded_call_detail

template <typename R>
std::optional<R> callWithin(std::chrono::milliseconds bound, std::function<R()> work,
                            std::function<void(R)> onLate = {})
{
    using Shared = bounded_call_detail::Shared<R>;
    bounded_call_detail::prepareLateDelivery();
    auto shared = std::make_shared<Shared>();
    shared->onLate = std::move(onLate);
    std::thread([shared, work = std::move(work)]() mutable {
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->started = true;
        }
        shared->done.notify_all();
        std::optional<R> result;
        std::exception_ptr error;
        try {
            result.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->finished = true;
        if (!shared->abandoned) {
            shared->result = std::move(result);
            shared->error = error;
            shared->done.notify_all();
            return;
        }
        // Late: the caller has gone on. The result goes to the main thread, or nowhere.
        if (result && shared->onLate) {
            auto onLate = std::move(shared->onLate);
            lock.unlock();
            postToMainThread(
                [onLate = std::move(onLate), value = std::move(*result)]() mutable { onLate(std::move(value)); });
        }
    }).detach();

    std::unique_lock<std::mutex> lock(shared->mutex);
    const bool begun = shared->done.wait_for(lock, std::max(kThreadStartWait, bounded_call_detail::leastBound()),
                                             [&] { return shared->started; });
    const std::chrono::milliseconds wait = std::max(bound, bounded_call_detail::leastBound());
    if (!begun || !shared->done.wait_for(lock, wait, [&] { return shared->finished; })) {
        shared->abandoned = true;
        return std::nullopt;
    }
    if (shared->error)
        std::rethrow_exception(shared->error);
    return std::move(shared->result);
}

} // namespace platform
