// The personal settings: loaded when the window is created, saved when it is destroyed,
// and the two colour choosers.

#include "menu/MenuWindow.h"
#include "program/SettingsFormat.h"

#include "platform/application/Application.h"
#include "platform/core/BoundedCall.h"
#include "platform/core/Error.h"
#include "platform/core/IniFile.h"
#include "platform/core/IntegerText.h"
#include "platform/core/Places.h"

#include <QCoreApplication>
#include <cstdio>
#include <iterator>
#include <optional>

using namespace platform;

namespace {

// The buttons whose colours are settings, in the order they are read, written and recoloured.
struct ButtonSetting {
    PanelButton *MenuWindow::*button;
    const char *section;
};

using namespace settings_format;

const ButtonSetting kButtons[] = {
    {&MenuWindow::tranceButton, kTranceButtonSection},
    {&MenuWindow::energyButton, kEnergyButtonSection},
    {&MenuWindow::meditationButton, kMeditationButtonSection},
    {&MenuWindow::licenceButton, kLicenceButtonSection},
    {&MenuWindow::windowColourButton, kWindowColourButtonSection},
    {&MenuWindow::buttonColourButton, kButtonColourButtonSection},
};

const QString kTool = QString::fromLatin1(kToolSection);
const QString kColour = QString::fromLatin1(kColourKey);

// Nothing when the settings folder is unknown (Services::settingsFolder): the program then
// runs without a settings file.
std::optional<IniFile> settingsFile()
{
    const QString folder = Application::instance().services().settingsFolder;
    if (folder.isEmpty())
        return std::nullopt;
    return IniFile(folder + QString::fromLatin1(kFileName));
}

} // namespace

namespace {

// What the start reads from the settings file, read in one go on a worker (BoundedCall.h).
struct StoredSettings {
    std::optional<QString> suggestion;
    qint32 windowColour = 0;
    qint32 buttonColours[std::size(kButtons)] = {};
    std::optional<QString> startCount;
    bool acknowledged = false;
};

// The colours come back as `defaults` holds them where the file has none.
StoredSettings readStored(const IniFile &file, const StoredSettings &defaults)
{
    const IniFile ini = file.readOnce();
    StoredSettings s;
    s.suggestion = ini.find(kTool, QString::fromLatin1(kSuggestionKey));
    s.windowColour = ini.readInteger(QString::fromLatin1(kMenuWindowSection), kColour, defaults.windowColour);
    for (size_t i = 0; i < std::size(kButtons); ++i)
        s.buttonColours[i] =
            ini.readInteger(QString::fromLatin1(kButtons[i].section), kColour, defaults.buttonColours[i]);
    s.startCount = ini.find(kTool, QString::fromLatin1(kStartCountKey));
    // Any integer but 0 counts, as a hand-edited flag would be meant; a missing key or
    // text that is no number does not.
    s.acknowledged =
        ini.readInteger(QString::fromLatin1(kSafetySection), QString::fromLatin1(kAcknowledgedKey), 0) != 0;
    return s;
}

// What the end writes, copied from the controls so that a worker can write it.
struct SettingsToSave {
    QString suggestion;
    std::optional<QString> storedSuggestion;
    qint32 windowColour = 0;
    qint32 buttonColours[std::size(kButtons)] = {};
    QString startCount;
    std::optional<QString> storedStartCount;
    bool acknowledged = false;
};

// Written key by key; a failing write raises and the keys after it are not written. A text
// the run did not change is left as it stands while the file still holds it: its bytes may
// be in another code page (read as Latin-1) or longer than the 2047 characters shown, and
// writing back what was shown would change them. Where the file no longer holds it (removed
// or replaced during the run, by the user or another copy), it is written as the run shows
// it, in its place: the suggestion first, so a file made anew starts with [tool] as ever.
void writeSettings(IniFile ini, const SettingsToSave &s, const QString &folderToMake)
{
    if (!folderToMake.isEmpty())
        makeFolder(folderToMake);
    const auto writeText = [&](const char *key, const std::optional<QString> &stored, const QString &text) {
        const QString name = QString::fromLatin1(key);
        if (!stored || *stored != text || ini.find(kTool, name) != stored)
            ini.writeString(kTool, name, text);
    };
    writeText(kSuggestionKey, s.storedSuggestion, s.suggestion);
    ini.writeInteger(QString::fromLatin1(kMenuWindowSection), kColour, s.windowColour);
    for (size_t i = 0; i < std::size(kButtons); ++i)
        ini.writeInteger(QString::fromLatin1(kButtons[i].section), kColour, s.buttonColours[i]);
    writeText(kStartCountKey, s.storedStartCount, s.startCount);
    // Only once acknowledged: a run that never started a mode leaves the file as it was.
    if (s.acknowledged)
        ini.writeInteger(QString::fromLatin1(kSafetySection), QString::fromLatin1(kAcknowledgedKey), 1);
}

// The end replaces the file once for every key the run changed, each replacement synced to
// the disk (a start alone changes one); nine took up to 130 ms on a busy disk. The windows
// are gone by then, and a save given up on too soon would lose the user's settings, so this
// waits longer than a call made while the user looks on.
constexpr std::chrono::milliseconds kSettingsSaveWait{1000};

} // namespace

void MenuWindow::created()
{
    const std::optional<IniFile> ini = settingsFile();
    std::optional<StoredSettings> stored;
    if (ini) {
        // A file on a file system that does not answer reads as an unreadable one, and is
        // then never written over: defaults must not replace what the user had.
        StoredSettings defaults;
        defaults.windowColour = colour();
        for (size_t i = 0; i < std::size(kButtons); ++i)
            defaults.buttonColours[i] = (this->*kButtons[i].button)->colour();
        stored =
            callWithin<StoredSettings>(kFileSystemWait, [file = *ini, defaults] { return readStored(file, defaults); });
        m_settingsUnanswered = !stored;
        if (m_settingsUnanswered)
            std::fprintf(stderr, "%s: the settings file %s did not answer; it is not saved at the end\n",
                         qPrintable(QCoreApplication::applicationName()), qPrintable(ini->fileName()));
    }
    if (stored) {
        m_storedSuggestion = stored->suggestion;
        suggestionEdit->setText(m_storedSuggestion.value_or(QString()));
        setColour(stored->windowColour);
        for (size_t i = 0; i < std::size(kButtons); ++i)
            (this->*kButtons[i].button)->setColour(stored->buttonColours[i]);
        m_storedStartCount = stored->startCount;
        startCount->setCaption(m_storedStartCount.value_or(QStringLiteral("0")));
        m_flickerAcknowledged = stored->acknowledged;
        // Nothing to release: the file is read afresh at every call and never held open.
    } else {
        // As with a file that holds none of the keys.
        suggestionEdit->setText(QString());
        startCount->setCaption(QStringLiteral("0"));
    }
    // The start is counted here, whether or not the menu is ever opened. A counter that is
    // not a number raises, and the caption keeps the stored text (it is saved back as it is).
    // Past the largest value the count wraps to the most negative one: the stored text must
    // stay within the signed 32-bit range parseInteger reads, or the next start would refuse it.
    const qint32 starts = parseInteger(startCount->caption());
    startCount->setCaption(integerText(qint32(quint32(starts) + 1u)));
}

void MenuWindow::aboutToDestroy()
{
    std::optional<IniFile> ini = settingsFile();
    if (!ini || m_settingsUnanswered)
        return;
    const Services &services = Application::instance().services();
    SettingsToSave s;
    s.suggestion = suggestionEdit->text();
    s.storedSuggestion = m_storedSuggestion;
    s.windowColour = colour();
    for (size_t i = 0; i < std::size(kButtons); ++i)
        s.buttonColours[i] = (this->*kButtons[i].button)->colour();
    s.startCount = startCount->caption();
    s.storedStartCount = m_storedStartCount;
    s.acknowledged = m_flickerAcknowledged;
    const QString folderToMake = services.makeSettingsFolder ? services.settingsFolder : QString();
    // The writes run on a worker; one that does not answer in time is left to finish or fail
    // on its own (a whole old or a whole new file either way), and counts as a failed write.
    const bool answered = callWithin<bool>(kSettingsSaveWait, [file = *ini, s, folderToMake] {
                              writeSettings(file, s, folderToMake);
                              return true;
                          }).has_value();
    if (!answered)
        throw Error(QStringLiteral("Unable to write to %1").arg(ini->fileName()));
}

void MenuWindow::chooseWindowColour()
{
    if (windowColourChoice->ask())
        setColour(windowColourChoice->colour());
}

void MenuWindow::chooseButtonColour()
{
    if (!buttonColourChoice->ask())
        return;
    for (const ButtonSetting &b : kButtons)
        (this->*b.button)->setColour(buttonColourChoice->colour());
}
