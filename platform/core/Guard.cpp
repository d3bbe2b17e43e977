/*
 * Runs a handler and turns whatever it throws into a message, which goes to the installed sink, or
 * to stderr while there is none. Both entry points share run and differ in how they report:
 * guarded does it at once, guardedDeferred through the event loop.
 */
#include "platform/core/Guard.h"

#include "platform/core/Error.h"
#include "platform/core/ErrorSink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>

namespace platform {

// Not owned: nothing here deletes it.
static ErrorSink *s_sink = nullptr;

void installErrorSink(ErrorSink *sink) { s_sink = sink; }

static void report(const QString &message)
{
    if (s_sink)
        s_sink->report(message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

template <class Report>
static void run(const std::function<void()> &handler, Report reportFn)
{
    try {
        handler();
    } catch (const Error &e) {
        reportFn(e.message());
    } catch (const std::exception &e) {
        reportFn(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportFn(QStringLiteral("Unknown exception"));
    }
}

void guarded(const std::function<void()> &handler) { run(handler, report); }

void guardedDeferred(const std::function<void()> &handler)
{
    run(handler, [](const QString &message) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), // the box opens after the painter is gone
            [message] { report(message); }, Qt::QueuedConnection);
    });
}

} // namespace platform
