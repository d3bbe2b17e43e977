#pragma once
// The one channel for failures a handler does not deal with itself: raise an Error, and the
// handler guard (Guard.h) shows its message in the standard error box.

#include <QString>
#include <exception>
#include <string>

namespace platform {

class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// Distinct kinds only where a caller tells them apart; every other failure is a plain Error,
// whose message is all the user sees.
//  - MediaDeviceError: a track that does not open. The player (menu/FolderPlayer) answers it
//    with its own message and goes on, and the media device hands a late open's failure to
//    the player as text instead of raising it.
//  - OutOfResources: the clock refused a timer. The screen request (desktop/ScreenInhibitor)
//    then tells xscreensaver once, at the start, instead of every 50 s, and the mode runs.
class OutOfResources : public Error {
    using Error::Error;
};
class MediaDeviceError : public Error {
    using Error::Error;
};

} // namespace platform
