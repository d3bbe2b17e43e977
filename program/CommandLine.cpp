#include "program/CommandLine.h"

#include "platform/core/ExecutableFolder.h"
#include "platform/core/Places.h"
#include "stimulation/ModeTable.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>

namespace {

// A line per mode: its caption, its picture and sound, its flicker rate.
QString modeLines()
{
    QString lines;
    for (const ModeRow &row : kModeTable)
        lines += QStringLiteral("  %1 %2 %3  %4 red-green cycles a second\n")
                     .arg(QString::fromUtf8(row.caption), -24)
                     .arg(QString::fromLatin1(row.picture), QString::fromLatin1(row.sound))
                     .arg(cyclesPerSecond(row), 0, 'g', 2);
    return lines;
}

void printUsage()
{
    const platform::Places places =
        platform::findPlaces(platform::executableFolder(), platform::PlaceEnvironment::current());
    const QString settings = places.settingsFolder.isEmpty()
                                 ? QStringLiteral("none (this copy cannot tell its own folder)")
                                 : places.settingsFolder + QStringLiteral("trance.ini");
    const QString text =
        QStringLiteral("Usage: mirvane [--help | --version]\n"
                       "\n"
                       "Mirvane \"Solenne\": relaxation with flickering light, a picture, a suggestion and sound,\n"
                       "and a folder music player. It takes no other options: it opens its title window, from\n"
                       "which the menu window opens.\n"
                       "\n"
                       "Warning: the modes flash red and green two to eight times a second, which can trigger\n"
                       "seizures in people with photosensitive epilepsy. Escape leaves a mode at once.\n"
                       "\n"
                       "  --help     show this text and exit\n"
                       "  --version  show the version and exit\n"
                       "\n"
                       "Settings file: %1\n"
                       "Modes, with the picture and the sound each looks for:\n"
                       "%3"
                       "Each file is the first found of:\n"
                       "  the working directory\n"
                       "%2"
                       "\n"
                       "See man mirvane.\n")
            .arg(settings, QStringLiteral("  ") + places.dataFolders.join(QStringLiteral("\n  ")) + QLatin1Char('\n'),
                 modeLines());
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

} // namespace

std::optional<int> answerInformationOptions(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            printUsage();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("mirvane %s\n", MIRVANE_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}
