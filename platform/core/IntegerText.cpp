#include "platform/core/IntegerText.h"

#include "platform/core/Error.h"

namespace platform {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<qint32> tryParseInteger(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && text[i + 1] == QLatin1Char('x')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return std::nullopt; // empty, or a bare sign or marker

    // Accumulated in 64 bits; any value past the limit fails at once, so leading zeros
    // cost nothing and a long run of digits cannot overflow the accumulator.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 value = 0;
    for (; i < n; ++i) {
        const int d = hex ? hexDigit(text[i])
                          : (text[i].unicode() >= '0' && text[i].unicode() <= '9' ? text[i].unicode() - '0' : -1);
        if (d < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + quint64(d);
        if (value > limit)
            return std::nullopt;
    }
    // Two's complement wrap: "$FFFFFFFF" is -1, "-$FFFFFFFF" is 1, "-2147483648" is the minimum.
    quint32 bits = quint32(value);
    if (negative)
        bits = 0u - bits;
    return qint32(bits);
}

qint32 parseInteger(const QString &text)
{
    if (const std::optional<qint32> v = tryParseInteger(text))
        return *v;
    throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

QString integerText(qint32 value) { return QString::number(value); }

} // namespace platform
