// What is said of the modes outside the code says what stimulation/ModeTable.h holds: the
// manual page, the README and `mirvane --help` name every mode, its picture and its sound, and
// the rates they give are the table's. A mode added, renamed or re-timed in the table fails
// here until the texts follow it.

#include "stimulation/ModeTable.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString readText(const char *relative)
{
    QFile f(QStringLiteral(MIRVANE_SOURCE_DIR "/") + QLatin1String(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative;
    return QString::fromUtf8(f.readAll());
}

// "a, b and c" (`last` "and"), or "a, b, c" (`last` ",").
QString listed(const QStringList &items, const QString &last)
{
    if (items.size() < 2)
        return items.join(QString());
    const QString joint =
        last == QLatin1String(",") ? QStringLiteral(", ") : QLatin1Char(' ') + last + QLatin1Char(' ');
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + joint + items.last();
}

QStringList column(const char *ModeRow::*field, const QString &around = QString())
{
    QStringList out;
    for (const ModeRow &row : kModeTable)
        out << around + QString::fromUtf8(row.*field) + around;
    return out;
}

// The flicker rates as the texts round them: 2.2, 8.3, 4.
QStringList rates()
{
    QStringList out;
    for (const ModeRow &row : kModeTable)
        out << QString::number(cyclesPerSecond(row), 'g', 2);
    return out;
}

const char *const kCountWords[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
QString countWord() { return QLatin1String(kCountWords[std::min<size_t>(kModeCount, 9)]); }

// The manual page as a reader sees it: font requests and quotes gone, lines joined.
QString manPageText()
{
    QString text;
    for (QString line : readText("packaging/mirvane.1").split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('.'))) {
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            line = space < 0 ? QString() : line.mid(space + 1);
            line.remove(QLatin1Char('"'));
            line.replace(QRegularExpression(QStringLiteral(" +([,.;:])")), QStringLiteral("\\1"));
        }
        line.remove(QStringLiteral("\\"));
        if (!line.isEmpty())
            text += line + QLatin1Char(' ');
    }
    return text.simplified();
}

} // namespace

TEST(ModeTable, ManualPageSaysTheSame)
{
    const QString text = manPageText();
    for (const QString &expected :
         {countWord().left(1).toUpper() + countWord().mid(1) + QStringLiteral(" stimulation modes, ")
              + listed(column(&ModeRow::caption), QStringLiteral("and")) + QLatin1Char(','),
          QStringLiteral("at the mode's rate (about ") + listed(rates(), QStringLiteral("and"))
              + QStringLiteral(" times a second)"),
          listed(column(&ModeRow::picture), QStringLiteral(",")) + QStringLiteral(" The pictures of the ") + countWord()
              + QStringLiteral(" modes, in that order."),
          listed(column(&ModeRow::sound), QStringLiteral(",")) + QStringLiteral(" The sounds of the ") + countWord()
              + QStringLiteral(" modes,")})
        EXPECT_TRUE(text.contains(expected)) << "the manual page does not say: " << expected.toStdString();
}

TEST(ModeTable, ReadmeSaysTheSame)
{
    const QString readme = readText("README.md");
    const QString text = readme.simplified();
    for (const QString &expected :
         {countWord() + QStringLiteral(" **stimulation modes** (")
              + column(&ModeRow::caption, QStringLiteral("\"")).join(QStringLiteral(", ")) + QLatin1Char(')'),
          QStringLiteral("| mode pictures ") + column(&ModeRow::picture, QStringLiteral("`")).join(QStringLiteral(", "))
              + QStringLiteral(" |"),
          QStringLiteral("| mode sounds ") + column(&ModeRow::sound, QStringLiteral("`")).join(QStringLiteral(", "))
              + QStringLiteral(" |"),
          QStringLiteral("pulsed at each mode's flicker rate (") + listed(rates(), QStringLiteral("and"))
              + QStringLiteral(" Hz)")})
        EXPECT_TRUE(text.contains(expected)) << "the README does not say: " << expected.toStdString();

    // The table of each mode's files: a row per mode, in order, and no other.
    QStringList rows;
    const QRegularExpression row(QStringLiteral("^\\| \"[^\"|]*\" \\| `[^`|]*` \\| `[^`|]*` \\|$"),
                                 QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(readme); match.hasNext();)
        rows << match.next().captured();
    QStringList expected;
    for (const ModeRow &mode : kModeTable)
        expected << QStringLiteral("| \"%1\" | `%2` | `%3` |")
                        .arg(QString::fromUtf8(mode.caption), QString::fromLatin1(mode.picture),
                             QString::fromLatin1(mode.sound));
    EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// The help text is made from the table; this checks it reaches the output whole.
TEST(ModeTable, HelpListsEveryMode)
{
    QProcess mirvane;
    mirvane.start(QStringLiteral(MIRVANE_EXECUTABLE), {QStringLiteral("--help")});
    ASSERT_TRUE(mirvane.waitForFinished(60000));
    EXPECT_EQ(mirvane.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(mirvane.readAllStandardOutput());
    for (size_t i = 0; i < kModeCount; ++i) {
        const ModeRow &mode = kModeTable[i];
        const QRegularExpression line(QStringLiteral("\\n  %1 +%2 %3  %4 red-green cycles a second\\n")
                                          .arg(QRegularExpression::escape(QString::fromUtf8(mode.caption)),
                                               QRegularExpression::escape(QString::fromLatin1(mode.picture)),
                                               QRegularExpression::escape(QString::fromLatin1(mode.sound)),
                                               QRegularExpression::escape(rates()[int(i)])));
        EXPECT_TRUE(line.match(help).hasMatch()) << mode.caption << " in:\n" << help.toStdString();
    }
}
