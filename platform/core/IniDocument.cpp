/*
 * Answers reads and makes changes on one decoded text held in memory, without touching the disk.
 * Section and key names are turned into UTF-8 to match that text, while values pass through the
 * encoding it was read in. Each write replaces the whole text, so later reads see it at once.
 */
#include "platform/core/IniDocument.h"

#include "platform/core/IniFile.h"
#include "platform/core/IniText.h"
#include "platform/core/IntegerText.h"

namespace platform {

IniDocument::IniDocument(const QByteArray &fileBytes) : m_text(ini_encoding::decoded(fileBytes)) {}

std::optional<QString> IniDocument::find(const QString &section, const QString &key) const
{
    const std::optional<QByteArray> value = ini_text::findValue(m_text.bytes, section.toUtf8(), key.toUtf8());
    if (!value)
        return std::nullopt;
    return ini_text::cutText(ini_encoding::valueText(*value, m_text.encoding), IniFile::kMaxValueLength);
}

QString IniDocument::readString(const QString &section, const QString &key, const QString &fallback) const
{
    return find(section, key).value_or(fallback);
}

qint32 IniDocument::readInteger(const QString &section, const QString &key, qint32 fallback) const
{
    QString text = readString(section, key, QString());
    // Puts a hexadecimal prefix into the form the parser takes: "0x1F" becomes "$1F". A bare "0x"
    // has no digits and is left as it is.
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X')))
        text = QLatin1Char('$') + text.mid(2);
    return tryParseInteger(text).value_or(fallback);
}

void IniDocument::writeString(const QString &section, const QString &key, const QString &value)
{
    // New lines in a UTF-16 file are UTF-16 too: the value goes in as the file's encoding has it.
    const QByteArray stored = ini_text::quotedIfNeeded(ini_encoding::valueBytes(value, m_text.encoding));
    QByteArray updated = ini_text::withValue(m_text.bytes, section.toUtf8(), key.toUtf8(), stored);
    // Writing a value that already stands there leaves changed() as it was, so it does not count
    // as a change.
    if (updated == m_text.bytes)
        return;
    m_text.bytes = std::move(updated);
    m_changed = true;
}

void IniDocument::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, integerText(value));
}

} // namespace platform
