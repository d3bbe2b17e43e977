// The personal settings: loaded when the window is created, saved when it is destroyed,
// and the two colour choosers.

#include "menu/MenuWindow.h"
#include "menu/SettingsFormat.h"

#include "platform/app/Application.h"
#include "platform/core/IniFile.h"
#include "platform/core/IntegerText.h"
#include "platform/core/Places.h"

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

// Nothing when the program's folder is unknown: the program then runs without a settings file.
std::optional<IniFile> settingsFile()
{
    const QString folder = Application::instance().services().programFolder;
    if (folder.isEmpty())
        return std::nullopt;
    return IniFile(folder + QString::fromLatin1(kFileName));
}

} // namespace

void MenuWindow::created()
{
    if (const std::optional<IniFile> ini = settingsFile()) {
        m_storedSuggestion = ini->find(kTool, QString::fromLatin1(kSuggestionKey));
        suggestionEdit->setText(m_storedSuggestion.value_or(QString()));
        setColour(ini->readInteger(QString::fromLatin1(kMenuWindowSection), kColour, colour()));
        for (const ButtonSetting &b : kButtons) {
            PanelButton *button = this->*b.button;
            button->setColour(ini->readInteger(QString::fromLatin1(b.section), kColour, button->colour()));
        }
        m_storedStartCount = ini->find(kTool, QString::fromLatin1(kStartCountKey));
        startCount->setCaption(m_storedStartCount.value_or(QStringLiteral("0")));
        // Any integer but 0 counts, as a hand-edited flag would be meant; a missing key or
        // text that is no number does not.
        m_flickerAcknowledged
            = ini->readInteger(QString::fromLatin1(kSafetySection), QString::fromLatin1(kAcknowledgedKey), 0) != 0;
        // Nothing to release: the file is read afresh at every call and never held open.
    } else {
        // As with a file that holds none of the keys.
        suggestionEdit->setText(QString());
        startCount->setCaption(QStringLiteral("0"));
    }
    // The start is counted here, whether or not the menu is ever opened. A counter that is
    // not a number raises, and the caption keeps the stored text (it is saved back as it is).
    // Like the 32-bit counter it stands in for, it wraps past the largest value.
    const qint32 starts = parseInteger(startCount->caption());
    startCount->setCaption(integerText(qint32(quint32(starts) + 1u)));
}

void MenuWindow::aboutToDestroy()
{
    // Written key by key; a failing write raises and the keys after it are not written.
    // A text the run did not change is left as it stands: its bytes may be in another
    // code page (read as Latin-1) or cut at 2047 bytes, and writing back what was shown
    // would change them.
    std::optional<IniFile> ini = settingsFile();
    if (!ini)
        return;
    if (Application::instance().services().makeProgramFolder)
        makeFolder(Application::instance().services().programFolder);
    const auto writeText = [&](const char *key, const std::optional<QString> &stored, const QString &text) {
        if (!stored || *stored != text)
            ini->writeString(kTool, QString::fromLatin1(key), text);
    };
    writeText(kSuggestionKey, m_storedSuggestion, suggestionEdit->text());
    ini->writeInteger(QString::fromLatin1(kMenuWindowSection), kColour, colour());
    for (const ButtonSetting &b : kButtons)
        ini->writeInteger(QString::fromLatin1(b.section), kColour, (this->*b.button)->colour());
    writeText(kStartCountKey, m_storedStartCount, startCount->caption());
    // Only once acknowledged: a run that never started a mode leaves the file as it was.
    if (m_flickerAcknowledged)
        ini->writeInteger(QString::fromLatin1(kSafetySection), QString::fromLatin1(kAcknowledgedKey), 1);
}

void MenuWindow::chooseWindowColour()
{
    if (windowColourDialog->ask())
        setColour(windowColourDialog->colour());
}

void MenuWindow::chooseButtonColour()
{
    if (!buttonColourDialog->ask())
        return;
    for (const ButtonSetting &b : kButtons)
        (this->*b.button)->setColour(buttonColourDialog->colour());
}
