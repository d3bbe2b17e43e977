#pragma once
// A stimulation session: the three modes, their two timed cycles, the looping sound, and the
// ways into and out of a mode. The menu window's mode and sound buttons and the two
// stimulation windows' clicks and Escape call it; it shows what the cycles turn through a
// StimulationView.
//
// Each cycle is a pair of timers handing over to each other, so exactly one of each pair
// runs: the red and green phases of the overlay, and the digit row handing over to the
// flashed suggestion. The steps of every procedure run in the order written in
// StimulationSession.cpp: when a timer is refused, the error ("Not enough timers available")
// leaves the procedure, and whatever called it, at that very step.

#include "platform/core/Timer.h"
#include "stimulation/ModeTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {
class Clock;
class LoopingSound;
namespace desktop {
class Inhibitor;
}
} // namespace platform

class StimulationView;

class StimulationSession {
public:
    using Mode = StimulationMode; // its rates and files: kModeTable

    // `suggestion` gives the text to flash, read afresh at every flash; the modes' files are
    // looked up in the working directory, then in `modeFolders`, as that list stands at each
    // start (it must outlive the session). `sound` may be null (no sound).
    StimulationSession(platform::Clock &clock, platform::LoopingSound *sound, const QStringList &modeFolders,
                       StimulationView &view, std::function<QString()> suggestion);
    ~StimulationSession();
    StimulationSession(const StimulationSession &) = delete;
    StimulationSession &operator=(const StimulationSession &) = delete;

    // Asked to keep the screen from blanking, locking or dimming from a mode's start until its
    // picture window hides (a click on it, Escape) or the session ends; null: not asked.
    void setScreenInhibitor(platform::desktop::Inhibitor *inhibitor) { m_screenInhibitor = inhibitor; }

    // Starts a mode, or starts it afresh over a running one: the windows come to the front,
    // the rates, the picture and the sound are replaced.
    void start(Mode mode);
    // "Play" loops the middle mode's sound alone, whichever mode ran last; "Stop" silences
    // it and leaves the windows and cycles alone.
    void playSound();
    void stopSound();

    // A click on the overlay hides it and silences the sound; one on the picture window
    // (outside its text line) hides that window. The cycles go on: a later start re-times them.
    void overlayClicked();
    void pictureClicked();
    // Leaves the mode at once: both stimulation windows hidden and the sound silenced. A
    // full-screen red/green flicker at 4 to 8 Hz can trigger seizures, so Escape on either
    // window does this, for anyone who cannot or will not aim a mouse at it.
    void leave();
    // The desktop took a window of the mode away behind the program's back: the mode ends
    // as Escape ends it, rather than going on half (a sound looping with no window, a
    // flashing overlay with no picture under it).
    void takenAway() { leave(); }
    // Turns all four timers off, as at the program's start (a leave keeps them running, which
    // shows nothing while the windows are hidden).
    void stopCycles();

    // The cycles' procedures, each the steps of one phase's beginning.
    void showRedPhase();
    void showGreenPhase();
    void showDigitRow();
    void showSuggestion();

    // Each phase timer runs during its phase and ends it; the suggestion timer ends the flash
    // of the suggestion, the digit-row timer the showing of the digits between flashes.
    const platform::Timer &redPhaseTimer() const { return m_redPhaseTimer; }
    const platform::Timer &greenPhaseTimer() const { return m_greenPhaseTimer; }
    const platform::Timer &suggestionTimer() const { return m_suggestionTimer; }
    const platform::Timer &digitRowTimer() const { return m_digitRowTimer; }

private:
    // The timers' handlers: each phase's end begins the other phase.
    void onRedPhaseEnd() { showGreenPhase(); }
    void onGreenPhaseEnd() { showRedPhase(); }
    void onSuggestionEnd() { showDigitRow(); }
    void onDigitRowEnd() { showSuggestion(); }
    struct ModeFiles {
        QString picture; // empty: none to show
        QString sound;   // empty: silence
    };
    ModeFiles findModeFiles(const char *picture, const char *sound) const;
    // Before a way out hides the overlay, the picture window or both: when nothing will be
    // left, the focus goes back (StimulationView::returnFocus).
    void handBackFocusIfLast(bool overlayGoes, bool pictureGoes);
    void playLooping(const QString &file);

    void holdScreen(bool held);

    platform::LoopingSound *m_sound;
    platform::desktop::Inhibitor *m_screenInhibitor = nullptr;
    const QStringList &m_modeFolders;
    StimulationView &m_view;
    std::function<QString()> m_suggestion;
    platform::Timer m_redPhaseTimer;
    platform::Timer m_greenPhaseTimer;
    platform::Timer m_suggestionTimer;
    platform::Timer m_digitRowTimer;
};

// The digit row the picture window shows between flashes of the suggestion text.
extern const QString kDigitRow;
