#pragma once
// Where the handler guard sends what a handler raised. The application object installs its
// error box here for its lifetime; with nothing installed the message goes to standard error,
// which only happens before the application exists or after it is gone.

#include <QString>

namespace platform {

class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void report(const QString &message) = 0;
};

// The sink in force; nullptr uninstalls. Not owned.
void installErrorSink(ErrorSink *sink);

} // namespace platform
