// The personal settings: loaded when the window is created, saved when it is destroyed,
// and the two colour choosers.

#include "menu/MenuWindow.h"
#include "menu/SettingsFormat.h"

#include "platform/app/Application.h"
#include "platform/core/IniFile.h"
#include "platform/core/IntegerText.h"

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

IniFile settingsFile()
{
    return IniFile(Application::instance().services().programFolder + QString::fromLatin1(kFileName));
}

} // namespace

void MenuWindow::created()
{
    {
        const IniFile ini = settingsFile();
        suggestionEdit->setText(ini.readString(kTool, QString::fromLatin1(kSuggestionKey), QString()));
        setColour(ini.readInteger(QString::fromLatin1(kMenuWindowSection), kColour, colour()));
        for (const ButtonSetting &b : kButtons) {
            PanelButton *button = this->*b.button;
            button->setColour(ini.readInteger(QString::fromLatin1(b.section), kColour, button->colour()));
        }
        startCount->setCaption(ini.readString(kTool, QString::fromLatin1(kStartCountKey), QStringLiteral("0")));
        // Any integer but 0 counts, as a hand-edited flag would be meant; a missing key or
        // text that is no number does not.
        m_flickerAcknowledged
            = ini.readInteger(QString::fromLatin1(kSafetySection), QString::fromLatin1(kAcknowledgedKey), 0) != 0;
        // Nothing to release: the file is read afresh at every call and never held open.
    }
    // The start is counted here, whether or not the menu is ever opened. A counter that is
    // not a number raises, and the caption keeps the stored text (it is saved back as it is).
    // Like the 32-bit counter it stands in for, it wraps past the largest value.
    const qint32 starts = parseInteger(startCount->caption());
    startCount->setCaption(integerText(qint32(quint32(starts) + 1u)));
}

void MenuWindow::aboutToDestroy()
{
    // Written unconditionally, key by key; a failing write raises and the keys after it are
    // not written.
    IniFile ini = settingsFile();
    ini.writeString(kTool, QString::fromLatin1(kSuggestionKey), suggestionEdit->text());
    ini.writeInteger(QString::fromLatin1(kMenuWindowSection), kColour, colour());
    for (const ButtonSetting &b : kButtons)
        ini.writeInteger(QString::fromLatin1(b.section), kColour, (this->*b.button)->colour());
    ini.writeString(kTool, QString::fromLatin1(kStartCountKey), startCount->caption());
    // Only once acknowledged: a run that never started a mode leaves the file as it was.
    if (m_flickerAcknowledged)
        ini.writeInteger(QString::fromLatin1(kSafetySection), QString::fromLatin1(kAcknowledgedKey), 1);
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
