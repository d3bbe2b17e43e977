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

// Distinct kinds only where some caller tells them apart (the player traps media device
// errors and nothing else).
class ConvertError : public Error { using Error::Error; };
class OutOfResources : public Error { using Error::Error; };
class MediaDeviceError : public Error { using Error::Error; };
class FileOpenError : public Error { using Error::Error; };
class JpegError : public Error { using Error::Error; };
class ListError : public Error { using Error::Error; };
class IniFileError : public Error { using Error::Error; };

} // namespace platform
