// The stimulation session on its own: what it asks of its view and of the sound player, in
// order, on the virtual clock.

#include "platform/core/VirtualClock.h"
#include "platform/media/LoopingSound.h"
#include "stimulation/StimulationSession.h"
#include "stimulation/StimulationView.h"
#include "tests/stimulation/StimulationFixture.h"
#include "tests/support/DesktopStandIns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The view's calls and the sound player's, as one log of lines.
class RecordingView final : public StimulationView, public LoopingSound {
public:
    void showWindows() override
    {
        overlay = picture = true;
        log << "show";
    }
    void setOverlayOpacity(int alpha) override { log << QStringLiteral("opacity %1").arg(alpha); }
    void setOverlayColour(Colour colour) override
    {
        log << (colour == colours::red     ? QStringLiteral("red")
                : colour == colours::green ? QStringLiteral("green")
                                           : QStringLiteral("colour?"));
    }
    void showText(const QString &text) override
    {
        log << (text == kDigitRow ? QStringLiteral("digits") : QStringLiteral("text ") + text);
    }
    void loadPicture(const QString &file) override { log << QStringLiteral("picture ") + QFileInfo(file).fileName(); }
    void stretchPicture() override { log << "stretch"; }
    void hideOverlay() override
    {
        overlay = false;
        log << "hide overlay";
    }
    void hidePicture() override
    {
        picture = false;
        log << "hide picture";
    }
    void focusPicture() override { log << "focus picture"; }
    bool overlayShown() const override { return overlay; }
    bool pictureShown() const override { return picture; }
    void returnFocus() override { log << "focus back"; }
    void setOnTakenAway(std::function<void()> takenAway) override { this->takenAway = std::move(takenAway); }
    void playLooping(const QString &name) override { log << QStringLiteral("sound ") + QFileInfo(name).fileName(); }

    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
    bool overlay = false, picture = false;
    std::function<void()> takenAway;
};

class Session : public ::testing::Test {
protected:
    Session()
    {
        QFile picture(m_folder.filePath(QStringLiteral("1.jpg")));
        picture.open(QIODevice::WriteOnly); // looked up only, never decoded by the recording view
        folders = {m_folder.path() + QLatin1Char('/')};
    }

private:
    QTemporaryDir m_folder; // holds a "1.jpg"

protected:
    QStringList folders;
    VirtualClock clock;
    RecordingView view;
    testing_support::RecordingInhibitor screen; // outlives the session, which releases it as it ends
    QString suggestion = QStringLiteral("Calm");
    StimulationSession session{clock, &view, folders, view, [this] { return suggestion; }};
};

} // namespace

// A start shows the windows, then turns the overlay red, loads the picture, starts the text
// cycle with the digit row and the sound last; the cycles then hand over on the clock.
TEST_F(Session, StartInOrderThenTheCyclesTurn)
{
    session.start(StimulationSession::Mode::Trance);
    EXPECT_EQ(view.take(),
              (QStringList{"show", "opacity 100", "red", "picture 1.jpg", "stretch", "digits", "sound 1.wav"}));
    clock.advance(225);
    EXPECT_EQ(view.take(), QStringList{"green"});
    clock.advance(175);
    EXPECT_EQ(view.take(), QStringList{"text Calm"});
    suggestion = QStringLiteral("Warm");
    clock.advance(50);
    EXPECT_EQ(view.take(), (QStringList{"red", "digits"}));
    clock.advance(400);
    EXPECT_EQ(view.take(), (QStringList{"green", "text Warm"}));

    session.start(StimulationSession::Mode::Meditation); // no 3.jpg: the picture stays
    EXPECT_EQ(view.take(), (QStringList{"show", "opacity 100", "red", "stretch", "digits", "sound 3.wav"}));
}

// The ways out: a click on the overlay hides it and silences the sound before the picture
// takes the focus; one on the picture only hides it; Escape hides both and silences; a
// window the desktop took away ends the mode as Escape does. A way out that leaves no window
// first hands the focus back to where the mode was started from.
TEST_F(Session, WaysOut)
{
    session.start(StimulationSession::Mode::Energy);
    view.take();
    session.overlayClicked();
    EXPECT_EQ(view.take(), (QStringList{"hide overlay", "sound ", "focus picture"}));
    session.pictureClicked();
    EXPECT_EQ(view.take(), (QStringList{"focus back", "hide picture"}));
    for (const std::function<void()> &wayOut : {std::function<void()>([this] { session.leave(); }), view.takenAway}) {
        session.start(StimulationSession::Mode::Energy);
        view.take();
        wayOut();
        EXPECT_EQ(view.take(), (QStringList{"focus back", "hide overlay", "hide picture", "sound "}));
    }
    session.playSound();
    session.stopSound();
    EXPECT_EQ(view.take(), (QStringList{"sound 2.wav", "sound "}));
}

// A refused timer leaves the start at that very step, with what came before it done: the
// timer starts of a first start are the red-phase timer's enabling and re-timing, then the
// digit row's enabling and re-timing.
TEST_F(Session, RefusedTimerLeavesTheStartAtItsStep)
{
    const QStringList full{"show", "opacity 100", "red", "picture 1.jpg", "stretch", "digits", "sound 1.wav"};
    const int doneBefore[] = {2, 2, 5, 6}; // lines of `full` done before the n-th timer start
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        testing_support::StepClock refusing(std::make_unique<VirtualClock>());
        RecordingView log;
        StimulationSession s(refusing, &log, folders, log, [] { return QString(); });
        refusing.refuseStart(n);
        EXPECT_ANY_THROW(s.start(StimulationSession::Mode::Trance));
        EXPECT_EQ(log.log, full.mid(0, doneBefore[n - 1]));
    }
}

// The screen is held on from a mode's start (before anything is shown) until its picture
// window hides, by a click on it or by Escape, and when the session ends: one request for as
// long as a mode runs, a start over a running mode keeping it; the overlay's click keeps it,
// since the picture still fills the screen.
TEST_F(Session, ScreenHeldWhileThePictureShows)
{
    auto other = std::make_unique<StimulationSession>(clock, &view, folders, view, [] { return QString(); });
    for (StimulationSession *s : {&session, other.get()})
        s->setScreenInhibitor(&screen);

    session.start(StimulationSession::Mode::Trance);
    session.start(StimulationSession::Mode::Energy);
    session.overlayClicked();
    EXPECT_TRUE(screen.held);
    session.pictureClicked();
    EXPECT_FALSE(screen.held);
    session.start(StimulationSession::Mode::Meditation);
    session.leave();
    EXPECT_EQ(screen.calls, (QList<bool>{true, true, false, true, false}));
    EXPECT_EQ(screen.requests, 2);

    other->start(StimulationSession::Mode::Trance);
    other.reset(); // the program's end
    EXPECT_FALSE(screen.held);
}
