/*
 * Runs handlers and turns what they throw into an error message, so the exception does not travel
 * on into the caller. guarded() reports at once; guardedDeferred() leaves the report to the event
 * loop.
 */
#include "platform/Guard.h"

#include "platform/Application.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>

namespace platform {

static void report(const QString &message)
{
    if (Application::exists())
        Application::instance().showError(message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message)); // only before the application exists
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
        // The message is captured by copy because the exception is gone when the queued call runs.
        // Queuing also keeps a modal box from opening inside the handler's caller, such as a paint
        // event.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [message] { report(message); }, Qt::QueuedConnection);
    });
}

} // namespace platform
