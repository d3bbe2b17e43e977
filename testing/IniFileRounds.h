#pragma once
// The saves the kill test's writer repeats: eight keys in the settings' order, each round
// writing every key with a value that names the round and is long enough that a write takes
// a while.

#include <QString>

constexpr int kRoundKeys = 8;

inline QString roundSection(int k)
{
    static const char *const sections[kRoundKeys] = {"tool",         "Form7",        "Form7Panel1.",  "Form7Panel2.",
                                                     "Form7Panel3.", "Form7Panel9.", "Form7Panel10.", "tool"};
    return QString::fromLatin1(sections[k]);
}

inline QString roundKey(int k) { return k == 0 ? "edit1" : k == kRoundKeys - 1 ? "label7" : "Color"; }

inline QString roundValue(int round, int k)
{
    return QStringLiteral("r%1k%2:").arg(round).arg(k) + QString(1000 + 97 * k, QLatin1Char('a' + k));
}

// The round a stored value belongs to; -1 when it is not such a value.
inline int roundOf(const QString &value, int k)
{
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (!value.startsWith(QLatin1Char('r')) || colon < 0)
        return -1;
    const QString head = value.left(colon);
    const qsizetype kAt = head.indexOf(QLatin1Char('k'));
    bool ok = false;
    const int round = head.mid(1, kAt - 1).toInt(&ok);
    return ok && value == roundValue(round, k) ? round : -1;
}

// What a writer given a name saves: its round, in a section of its own.
inline QString copySection(const QString &name) { return QStringLiteral("copy ") + name; }
inline const QString kCopyRoundKey = QStringLiteral("round");
