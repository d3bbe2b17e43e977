#include "stimulation/StimulationSession.h"

#include "platform/core/BoundedCall.h"
#include "platform/core/Places.h"
#include "platform/desktop/Inhibitor.h"
#include "platform/media/LoopingSound.h"
#include "stimulation/StimulationView.h"

#include <QFileInfo>

using namespace platform;

const QString kDigitRow = QStringLiteral("012345678901234567890123456789012345678901234567890123456789");

namespace {

constexpr int kModeOpacity = 100;
constexpr int kDigitRowMs = 400;  // the digit row between flashes
constexpr int kSuggestionMs = 50; // the suggestion text's flash

} // namespace

StimulationSession::StimulationSession(Clock &clock, LoopingSound *sound, const QStringList &modeFolders,
                                       StimulationView &view, std::function<QString()> suggestion)
    : m_sound(sound),
      m_modeFolders(modeFolders),
      m_view(view),
      m_suggestion(std::move(suggestion)),
      m_redPhaseTimer(clock, [this] { onRedPhaseEnd(); }),
      m_greenPhaseTimer(clock, [this] { onGreenPhaseEnd(); }),
      m_suggestionTimer(clock, [this] { onSuggestionEnd(); }),
      m_digitRowTimer(clock, [this] { onDigitRowEnd(); })
{
    m_view.setOnTakenAway([this] { takenAway(); });
}

StimulationSession::~StimulationSession() { holdScreen(false); }

StimulationSession::ModeFiles StimulationSession::findModeFiles(const char *picture, const char *sound) const
{
    // The working directory first, then the user's, the system's and the program's own
    // folders; a folder of the picture's name is no picture. Looked up on a worker: files on
    // a file system that does not answer are as missing ones.
    const QStringList folders = m_modeFolders;
    const QString pictureName = picture ? QString::fromLatin1(picture) : QString();
    const QString soundName = QString::fromLatin1(sound);
    return callWithin<ModeFiles>(kFileSystemWait,
                                 [folders, pictureName, soundName] {
                                     ModeFiles found;
                                     if (!pictureName.isEmpty()) {
                                         found.picture = findDataFile(pictureName, folders);
                                         if (!QFileInfo(found.picture).isFile())
                                             found.picture.clear();
                                     }
                                     found.sound = findDataFile(soundName, folders);
                                     return found;
                                 })
        .value_or(ModeFiles{});
}

void StimulationSession::playLooping(const QString &file)
{
    // What the player makes of it is never looked at.
    if (m_sound)
        m_sound->playLooping(file);
}

void StimulationSession::holdScreen(bool held)
{
    if (m_screenInhibitor)
        m_screenInhibitor->setInhibited(held);
}

void StimulationSession::start(Mode which)
{
    const ModeRow &mode = modeRow(which);
    // First, so the screen stays on whatever step below is refused: the windows are up.
    holdScreen(true);
    m_view.showWindows(); // the overlay last, so it lies above the picture window
    m_view.setOverlayOpacity(kModeOpacity);
    m_redPhaseTimer.setEnabled(true);
    m_redPhaseTimer.setInterval(mode.redMs);
    m_greenPhaseTimer.setInterval(mode.greenMs);
    showRedPhase();
    // Without a picture the window keeps the one it has. All the modes' pictures are JPEG
    // files.
    const ModeFiles files = findModeFiles(mode.picture, mode.sound);
    if (!files.picture.isEmpty())
        m_view.loadPicture(files.picture);
    m_view.stretchPicture();
    showDigitRow();
    playLooping(files.sound);
}

void StimulationSession::playSound() { playLooping(findModeFiles(nullptr, modeRow(Mode::Energy).sound).sound); }
void StimulationSession::stopSound() { playLooping(QString()); }

void StimulationSession::overlayClicked()
{
    handBackFocusIfLast(true, false);
    m_view.hideOverlay();
    playLooping(QString());
    // The window manager would hand the focus to whichever window it likes (the menu, most
    // often), and Escape would then no longer leave the picture window now on top.
    m_view.focusPicture();
}

void StimulationSession::pictureClicked()
{
    handBackFocusIfLast(false, true);
    m_view.hidePicture();
    holdScreen(false);
}

void StimulationSession::leave()
{
    handBackFocusIfLast(true, true);
    m_view.hideOverlay();
    m_view.hidePicture();
    playLooping(QString());
    holdScreen(false);
}

void StimulationSession::handBackFocusIfLast(bool overlayGoes, bool pictureGoes)
{
    const bool overlayLeft = m_view.overlayShown() && !overlayGoes;
    const bool pictureLeft = m_view.pictureShown() && !pictureGoes;
    if ((m_view.overlayShown() || m_view.pictureShown()) && !overlayLeft && !pictureLeft)
        m_view.returnFocus();
}

void StimulationSession::stopCycles()
{
    for (Timer *timer : {&m_redPhaseTimer, &m_greenPhaseTimer, &m_suggestionTimer, &m_digitRowTimer})
        timer->setEnabled(false);
}

void StimulationSession::showRedPhase()
{
    m_view.setOverlayColour(colours::red);
    m_redPhaseTimer.setEnabled(true);
    m_greenPhaseTimer.setEnabled(false);
}

void StimulationSession::showGreenPhase()
{
    m_greenPhaseTimer.setEnabled(true);
    m_view.setOverlayColour(colours::green);
    m_redPhaseTimer.setEnabled(false);
}

void StimulationSession::showDigitRow()
{
    m_digitRowTimer.setEnabled(true);
    m_view.showText(kDigitRow);
    m_digitRowTimer.setInterval(kDigitRowMs);
    m_suggestionTimer.setEnabled(false);
}

void StimulationSession::showSuggestion()
{
    // Read afresh at every flash, so typing in the menu window changes the next one.
    m_view.showText(m_suggestion ? m_suggestion() : QString());
    m_suggestionTimer.setEnabled(true);
    m_suggestionTimer.setInterval(kSuggestionMs);
    m_digitRowTimer.setEnabled(false);
}
