/*
 * Turns the program's arguments into start options and answers the two requests that end in
 * printed text. readStartOptions settles the request first, then finds the folders and the
 * settings file; answerRequest prints from those same options, so the help shows the paths found
 * for this very run. Arguments it does not recognise are passed over without an error.
 */
#include "program/CommandLine.h"

#include "platform/core/ExecutableFolder.h"
#include "program/SettingsFormat.h"
#include "stimulation/ModeTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

using platform::StartOptions;

namespace {

// A line per mode: its caption, its picture and sound, its flicker rate.
QString modeLines()
{
    // The caption is padded on the right to 24 characters so that the columns line up. Picture and
    // sound are filled in by one call, so a percent marker in the picture's name is not taken for
    // the sound's place. The rate has two significant digits: 3.333 prints as 3.3.
    QString lines;
    for (const ModeRow &row : kModeTable)
        lines += QStringLiteral("  %1 %2 %3  %4 red-green cycles a second\n")
                     .arg(QString::fromUtf8(row.caption), -24)
                     .arg(QString::fromLatin1(row.picture), QString::fromLatin1(row.sound))
                     .arg(cyclesPerSecond(row), 0, 'g', 2);
    return lines;
}

// Matches "-display" and "-display=:1" but not "-displays". In the first form the value is the
// next argument, which the caller's loop reads like any other.
bool namesDisplay(const QByteArray &argument)
{
    for (const char *option : {"-platform", "--platform", "-display", "--display"})
        if (argument == option || argument.startsWith(QByteArray(option) + '='))
            return true;
    return false;
}

void printUsage(const StartOptions &options)
{
    const QString settings = options.settingsFile.isEmpty()
                                 ? QStringLiteral("none (this copy cannot tell its own folder)")
                                 : options.settingsFile;
    // All three markers are filled by one call, so a folder whose name contains "%3" is printed as
    // it is. The numbers follow the order of the arguments, not of the text: %3, the modes, stands
    // before %2, the folders.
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
            .arg(settings,
                 QStringLiteral("  ") + options.places.dataFolders.join(QStringLiteral("\n  ")) + QLatin1Char('\n'),
                 modeLines());
    // Converted to the locale's encoding, which a terminal expects.
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

} // namespace

StartOptions readStartOptions(int argc, char **argv)
{
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // The first of the two asked for is answered, as the arguments are read.
        if (options.request == StartOptions::Request::Start && argument == "--help")
            options.request = StartOptions::Request::Help;
        else if (options.request == StartOptions::Request::Start && argument == "--version")
            options.request = StartOptions::Request::Version;
        else if (namesDisplay(argument))
            options.displayNamed = true;
    }
    // Which lookup runs depends on the request, so this has to come after the loop.
    const QString executable = options.request == StartOptions::Request::Start ? platform::executableFolderOrWarn()
                                                                               : platform::executableFolder();
    // Folder and file name are joined with nothing between them, so the folder must already end in
    // a separator. Without a folder settingsFile stays empty, which printUsage shows as "none".
    options.places = platform::findPlaces(executable, platform::PlaceEnvironment::current());
    if (!options.places.settingsFolder.isEmpty())
        options.settingsFile = options.places.settingsFolder + QString::fromLatin1(settings_format::kFileName);
    return options;
}

// The exit code is 0 for a plain start too, with nothing printed, so the caller has to look at the
// request to know whether to go on.
int answerRequest(const StartOptions &options)
{
    if (options.request == StartOptions::Request::Help)
        printUsage(options);
    else if (options.request == StartOptions::Request::Version)
        std::printf("mirvane %s\n", MIRVANE_VERSION);
    return 0;
}
