// The mode buttons and the sound buttons: the modes themselves, their cycles and sound are
// the StimulationSession's; the menu window asks first, once per settings file, whether
// the user has read the flashing-light notice.

#include "menu/MenuWindow.h"

#include "menu/SafetyNotice.h"

void MenuWindow::startMode(StimulationSession::Mode mode)
{
    // Nothing flashes before the user has read the notice once and chosen "Start".
    if (!m_flickerAcknowledged) {
        if (!confirmFlashingLight())
            return;
        m_flickerAcknowledged = true;
    }
    m_parts.stimulation->start(mode);
}

void MenuWindow::startTrance() { startMode(StimulationSession::Mode::Trance); }
void MenuWindow::startEnergy() { startMode(StimulationSession::Mode::Energy); }
void MenuWindow::startMeditation() { startMode(StimulationSession::Mode::Meditation); }
void MenuWindow::playModeSound() { m_parts.stimulation->playSound(); }
void MenuWindow::stopModeSound() { m_parts.stimulation->stopSound(); }
