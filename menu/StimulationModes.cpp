// The stimulation modes: the mode buttons, the sound buttons and the two timed cycles.
//
// Each cycle is a pair of timers handing over to each other, so exactly one of each pair
// runs. The steps of every procedure below run in the order written: when a timer is
// refused, the error ("Not enough timers available") leaves the procedure, and whatever
// called it, at that very step.

#include "menu/MenuWindow.h"

#include "menu/SafetyNotice.h"
#include "platform/app/Application.h"
#include "platform/core/Places.h"
#include "platform/media/JpegPicture.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"

#include <QFileInfo>

using namespace platform;

const QString kDigitRow = QStringLiteral("012345678901234567890123456789012345678901234567890123456789");

struct MenuWindow::ModePreset {
    int halfPeriodMs; // how long the overlay stays red, and then green
    const char *picture;
    const char *sound;
};

namespace {

// One row per mode button, tranceButton to meditationButton.
const MenuWindow::ModePreset kModes[] = {
    {225, "1.jpg", "1.wav"}, // "Trance relaxation"
    {60, "2.jpg", "2.wav"},  // "Energy and cheerfulness": about eight red-green periods a second
    {125, "3.jpg", "3.wav"}, // "Meditation and creativ"
};

// The working directory first, then the user's, the system's and the program's own folders.
QString modeFile(const char *name)
{
    return findDataFile(QString::fromLatin1(name), Application::instance().services().modeFolders);
}

constexpr int kModeOpacity = 100;
constexpr int kDigitRowMs = 400;   // the digit row between flashes
constexpr int kSuggestionMs = 50;  // the suggestion text's flash

} // namespace

void MenuWindow::startMode(const ModePreset &mode)
{
    // Nothing flashes before the user has read the notice once and chosen "Start".
    if (!m_flickerAcknowledged) {
        if (!confirmFlashingLight())
            return;
        m_flickerAcknowledged = true;
    }
    // Only the overlay takes the focus: an activation of the picture window that the window
    // manager carries out after the overlay is up would raise the picture above it.
    m_windows.picture->present(AppWindow::Focus::Leave);
    m_windows.overlay->present(); // shown last, so it lies above the picture window
    m_windows.overlay->setAlphaBlend(kModeOpacity);
    redPhaseTimer->setEnabled(true);
    redPhaseTimer->setInterval(mode.halfPeriodMs);
    greenPhaseTimer->setInterval(mode.halfPeriodMs);
    showRedPhase();
    // Looked up in the working directory first; a folder of that name is no picture, and
    // without one the window keeps the picture it has. All the presets' pictures are JPEG files.
    const QString picture = modeFile(mode.picture);
    if (QFileInfo(picture).isFile())
        m_windows.picture->picture->setPicture(JpegPicture::load(picture));
    m_windows.picture->picture->setMode(PictureView::Mode::Stretch);
    showDigitRow();
    playLoopingSound(modeFile(mode.sound));
}

void MenuWindow::startTrance() { startMode(kModes[0]); }
void MenuWindow::startEnergy() { startMode(kModes[1]); }
void MenuWindow::startMeditation() { startMode(kModes[2]); }
// "Play" is the middle mode's sound alone, whichever mode ran last.
void MenuWindow::playModeSound() { playLoopingSound(modeFile(kModes[1].sound)); }
void MenuWindow::stopModeSound() { playLoopingSound(QString()); }

void MenuWindow::onRedPhaseEnd() { showGreenPhase(); }
void MenuWindow::onGreenPhaseEnd() { showRedPhase(); }
void MenuWindow::onSuggestionEnd() { showDigitRow(); }
void MenuWindow::onDigitRowEnd() { showSuggestion(); }

void MenuWindow::showRedPhase()
{
    m_windows.overlay->setColour(colours::red);
    redPhaseTimer->setEnabled(true);
    greenPhaseTimer->setEnabled(false);
}

void MenuWindow::showGreenPhase()
{
    greenPhaseTimer->setEnabled(true);
    m_windows.overlay->setColour(colours::green);
    redPhaseTimer->setEnabled(false);
}

void MenuWindow::showDigitRow()
{
    digitRowTimer->setEnabled(true);
    m_windows.picture->suggestionLine->setCaption(kDigitRow);
    digitRowTimer->setInterval(kDigitRowMs);
    suggestionTimer->setEnabled(false);
}

void MenuWindow::showSuggestion()
{
    // Read afresh at every flash, so typing in the menu window changes the next one.
    m_windows.picture->suggestionLine->setCaption(suggestionEdit->text());
    suggestionTimer->setEnabled(true);
    suggestionTimer->setInterval(kSuggestionMs);
    digitRowTimer->setEnabled(false);
}
