#include "platform/Profile.h"

#include "platform/Error.h"
#include "platform/IntConv.h"
#include "platform/ProfileText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

QByteArray IniFile::contents(bool *exists) const
{
    QFile file(m_fileName);
    const bool open = file.open(QIODevice::ReadOnly);
    if (exists)
        *exists = open;
    return open ? file.readAll() : QByteArray();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const std::optional<QByteArray> value = profile::findValue(contents(), section.toUtf8(), key.toUtf8());
    if (!value)
        return fallback;
    return QString::fromUtf8(profile::cutUtf8(*value, kBufferBytes - 1));
}

qint32 IniFile::readInteger(const QString &section, const QString &key, qint32 fallback) const
{
    QString text = readString(section, key, QString());
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X')))
        text = QLatin1Char('$') + text.mid(2);
    return tryStrToInt(text).value_or(fallback);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    bool exists = false;
    const QByteArray old = contents(&exists);
    const QByteArray updated = profile::withValue(old, section.toUtf8(), key.toUtf8(), value.toUtf8());
    if (exists && updated == old)
        return; // the same text already stands there

    const auto fail = [this] { throw IniFileError(QStringLiteral("Unable to write to %1").arg(m_fileName)); };
    // A file made read-only keeps its settings, as the system's profile functions would
    // leave it; the rename would otherwise replace it regardless.
    const QFileInfo info(m_fileName);
    if (exists && info.exists() && !info.isWritable())
        fail();
    // QSaveFile writes beside the final file (the link's target for a symbolic link), keeps
    // the old file's permissions, and renames only once everything is written and flushed.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        fail();
    if (file.write(updated) != updated.size()) {
        file.cancelWriting();
        fail();
    }
    if (!file.commit())
        fail();
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, intToStr(value));
}

} // namespace platform
