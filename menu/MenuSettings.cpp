// The personal settings: loaded when the window is created, saved when it is destroyed,
// and the two colour choosers.

#include "menu/MenuWindow.h"
#include "menu/SettingsReadAhead.h"
#include "program/ProgramWindows.h"
#include "program/SettingsFormat.h"

#include "platform/application/Application.h"
#include "platform/core/BoundedCall.h"
#include "platform/core/Error.h"
#include "platform/core/IniFile.h"
#include "platform/core/IntegerText.h"
#include "platform/core/Places.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>

using namespace platform;

namespace {

using namespace settings_format;

// The sections of the buttons whose colours are settings, in MenuWindow::colourSettingButtons()'s
// order.
const char *const kButtonSections[] = {
    kTranceButtonSection,  kEnergyButtonSection,       kMeditationButtonSection,
    kLicenceButtonSection, kWindowColourButtonSection, kButtonColourButtonSection,
};

const QString kTool = QString::fromLatin1(kToolSection);
const QString kColour = QString::fromLatin1(kColourKey);

// Nothing when the settings folder is unknown (Services::settingsFile): the program then
// runs without a settings file.
std::optional<IniFile> settingsFile()
{
    const QString path = Application::instance().services().settingsFile;
    if (path.isEmpty())
        return std::nullopt;
    return IniFile(path);
}

} // namespace

namespace {

// What the start reads from the settings file, read in one go on a worker (BoundedCall.h).
struct StoredSettings {
    std::optional<QString> suggestion;
    qint32 windowColour = 0;
    qint32 buttonColours[std::size(kButtonSections)] = {};
    std::optional<QString> startCount;
    bool acknowledged = false;
};

// The colours come back as `defaults` holds them where the file has none.
StoredSettings readStored(const IniDocument &ini, const StoredSettings &defaults)
{
    StoredSettings s;
    s.suggestion = ini.find(kTool, QString::fromLatin1(kSuggestionKey));
    s.windowColour = ini.readInteger(QString::fromLatin1(kMenuWindowSection), kColour, defaults.windowColour);
    for (size_t i = 0; i < std::size(kButtonSections); ++i)
        s.buttonColours[i] =
            ini.readInteger(QString::fromLatin1(kButtonSections[i]), kColour, defaults.buttonColours[i]);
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
    qint32 buttonColours[std::size(kButtonSections)] = {};
    QString startCount;
    std::optional<QString> storedStartCount;
    bool acknowledged = false;
};

// Every key in its order, into the file as it stands when the save gets its lock: another
// copy's save in between is kept wherever this run has nothing of its own to say, and this
// run's values stand for every key it writes (the copy that ends last wins). A text the run
// did not change is left as it stands while the file still holds it: its bytes may be in
// another code page (read as Latin-1) or longer than the 2047 characters shown, and writing
// back what was shown would change them. Where the file no longer holds it (removed or
// replaced during the run, by the user or another copy), it is written as the run shows it,
// in its place: the suggestion first, so a file made anew starts with [tool] as ever.
// A failing write raises and nothing is written. Nothing is written either once the caller
// has stopped waiting (`givenUp`): it has told the user that the file did not answer.
void writeSettings(IniFile file, const SettingsToSave &s, const QString &folderToMake,
                   const std::shared_ptr<std::atomic<bool>> &givenUp)
{
    if (!folderToMake.isEmpty())
        makeFolder(folderToMake);
    file.update(
        [&s](IniDocument &ini) {
            const auto writeText = [&](const char *key, const std::optional<QString> &stored, const QString &text) {
                const QString name = QString::fromLatin1(key);
                if (!stored || *stored != text || ini.find(kTool, name) != stored)
                    ini.writeString(kTool, name, text);
            };
            writeText(kSuggestionKey, s.storedSuggestion, s.suggestion);
            ini.writeInteger(QString::fromLatin1(kMenuWindowSection), kColour, s.windowColour);
            for (size_t i = 0; i < std::size(kButtonSections); ++i)
                ini.writeInteger(QString::fromLatin1(kButtonSections[i]), kColour, s.buttonColours[i]);
            writeText(kStartCountKey, s.storedStartCount, s.startCount);
            // Only once acknowledged: a run that never started a mode leaves the file as it was.
            if (s.acknowledged)
                ini.writeInteger(QString::fromLatin1(kSafetySection), QString::fromLatin1(kAcknowledgedKey), 1);
        },
        [givenUp] { return !*givenUp; });
}

QString programName() { return QCoreApplication::applicationName(); }

// A file on a file system that does not answer reads as an unreadable one, and is then never
// written over: defaults must not replace what the user had.
std::optional<IniDocument> readWithin(const IniFile &file)
{
    const std::chrono::milliseconds wait = Application::instance().services().settingsReadWait;
    return callWithin<IniDocument>(wait, [file] { return file.read(); });
}

// Said before the title window shows. The run goes on as it would with a file that holds none
// of the keys.
void reportUnanswered(const IniFile &file)
{
    std::fprintf(stderr, "%s: the settings file %s did not answer; this run's settings are not saved\n",
                 qPrintable(programName()), qPrintable(file.fileName()));
    Application::instance().showError(
        QStringLiteral("The settings file %1 does not answer. This run starts with the designed settings and "
                       "will not save them over it")
            .arg(file.fileName()));
}

} // namespace

SettingsReadAhead readSettingsAhead()
{
    SettingsReadAhead ahead;
    if (const std::optional<IniFile> ini = settingsFile()) {
        ahead.document = readWithin(*ini);
        ahead.unanswered = !ahead.document;
        if (ahead.unanswered)
            reportUnanswered(*ini);
    }
    return ahead;
}

MenuWindow::ColourSettingButtons MenuWindow::colourSettingButtons() const
{
    return {tranceButton, energyButton, meditationButton, licenceButton, windowColourButton, buttonColourButton};
}

void saveStartCountAhead(const SettingsReadAhead &ahead)
{
    const std::optional<IniFile> ini = settingsFile();
    if (!ini || ahead.unanswered)
        return;
    const QString key = QString::fromLatin1(kStartCountKey);
    const std::optional<QString> stored = ahead.document ? ahead.document->find(kTool, key) : std::nullopt;
    const std::optional<qint32> starts = tryParseInteger(stored.value_or(QStringLiteral("0")));
    if (!starts)
        return;
    const QString counted = integerText(qint32(quint32(*starts) + 1u));
    const Services &services = Application::instance().services();
    const QString folderToMake = services.makeSettingsFolder ? QFileInfo(ini->fileName()).path() : QString();
    auto givenUp = std::make_shared<std::atomic<bool>>(false);
    const bool answered =
        callWithin<bool>(services.settingsSaveWait, [file = *ini, key, counted, folderToMake, givenUp]() mutable {
            if (!folderToMake.isEmpty())
                makeFolder(folderToMake);
            file.update([&](IniDocument &doc) { doc.writeString(kTool, key, counted); },
                        [givenUp] { return !*givenUp; });
            return true;
        }).has_value();
    if (answered)
        return;
    *givenUp = true; // as the menu window's save: called off, and never written over a later file
    std::fprintf(stderr, "%s: the settings file %s did not answer; this run's start may not be counted\n",
                 qPrintable(programName()), qPrintable(ini->fileName()));
}

void MenuWindow::created()
{
    static_assert(std::tuple_size_v<ColourSettingButtons> == std::size(kButtonSections));
    const ColourSettingButtons buttons = colourSettingButtons();
    const std::optional<IniFile> ini = settingsFile();
    std::optional<IniDocument> document;
    if (const SettingsReadAhead *ahead = m_windows.settingsReadAhead.get()) {
        document = ahead->document;
        m_settingsUnanswered = ahead->unanswered;
    } else if (ini) {
        document = readWithin(*ini);
        m_settingsUnanswered = !document;
        if (m_settingsUnanswered)
            reportUnanswered(*ini);
    }
    std::optional<StoredSettings> stored;
    if (document) {
        StoredSettings defaults;
        defaults.windowColour = colour();
        for (size_t i = 0; i < buttons.size(); ++i)
            defaults.buttonColours[i] = buttons[i]->colour();
        stored = readStored(*document, defaults);
    }
    if (stored) {
        m_storedSuggestion = stored->suggestion;
        suggestionEdit->setText(m_storedSuggestion.value_or(QString()));
        setColour(stored->windowColour);
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->setColour(stored->buttonColours[i]);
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
    const ColourSettingButtons buttons = colourSettingButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
        s.buttonColours[i] = buttons[i]->colour();
    s.startCount = startCount->caption();
    s.storedStartCount = m_storedStartCount;
    s.acknowledged = m_flickerAcknowledged;
    const QString folderToMake = services.makeSettingsFolder ? QFileInfo(ini->fileName()).path() : QString();
    // The save runs on a worker. One that does not answer in time is called off if it has not
    // begun to replace the file (one that has leaves a whole old or a whole new file), and is
    // told as a file that did not answer: it did not fail, and it may still be written.
    auto givenUp = std::make_shared<std::atomic<bool>>(false);
    const bool answered = callWithin<bool>(services.settingsSaveWait, [file = *ini, s, folderToMake, givenUp] {
                              writeSettings(file, s, folderToMake, givenUp);
                              return true;
                          }).has_value();
    if (answered)
        return;
    *givenUp = true;
    std::fprintf(stderr, "%s: the settings file %s did not answer; this run's settings may not be saved\n",
                 qPrintable(programName()), qPrintable(ini->fileName()));
    throw Error(QStringLiteral("The settings file %1 did not answer. This run's settings may not be saved")
                    .arg(ini->fileName()));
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
    for (PanelButton *button : colourSettingButtons())
        button->setColour(buttonColourChoice->colour());
}
