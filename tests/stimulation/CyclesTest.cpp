// The mode start and the two timed cycles, on the virtual clock.

#include "menu/MenuWindow.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "tests/stimulation/StimulationFixture.h"
#include "tests/support/Controls.h"

#include <gtest/gtest.h>
#include <vector>

using testing_support::control;

using namespace platform;
using testing_support::StimulationTest;

namespace {

struct Mode {
    const char *button; // its object name in the menu window
    int halfPeriod;
    const char *sound;
};

const Mode kModes[] = {
    {"tranceButton", 225, "1.wav"},
    {"energyButton", 60, "2.wav"},
    {"meditationButton", 125, "3.wav"},
};

template <class T>
struct Change {
    qint64 at;
    T value;
};

// Steps the clock a millisecond at a time and notes every change of what `read` returns.
template <class Read>
auto changesOver(testing_support::TestServices &services, qint64 ms, Read read)
{
    using T = decltype(read());
    std::vector<Change<T>> out;
    T last = read();
    for (qint64 i = 0; i < ms; ++i) {
        services.clock->advance(1);
        const T now = read();
        if (now != last)
            out.push_back({services.clock->nowMs(), now});
        last = now;
    }
    return out;
}

QString errorsOf(const testing_support::TestServices &s) { return s.errors->messages.join(QLatin1Char('|')); }

} // namespace

class Cycles : public StimulationTest {
protected:
    void start(const Mode &mode) { press(control<PanelButton>(*windows.menu, mode.button)); }
    auto colourChanges(qint64 ms)
    {
        return changesOver(services, ms, [this] { return windows.overlay->colour(); });
    }
    auto textChanges(qint64 ms)
    {
        return changesOver(services, ms, [this] { return windows.picture->suggestionLine->caption(); });
    }
};

// Every start, of every mode and at any moment of a running one, shows both windows with
// the overlay at opacity 100, red and the digit row first, and loops the mode's sound.
TEST_F(Cycles, EveryStartBeginsRedWithTheDigitRow)
{
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("Relax"));
    for (const Mode &mode : kModes)
        for (int offset : {0, 37, 300}) {
            advance(offset);
            start(mode);
            EXPECT_TRUE(windows.picture->isVisible());
            EXPECT_TRUE(windows.overlay->isVisible());
            EXPECT_EQ(windows.overlay->alphaBlend(), 100);
            EXPECT_EQ(windows.overlay->colour(), colours::red) << mode.sound << " +" << offset;
            EXPECT_EQ(windows.picture->suggestionLine->caption(), kDigitRow) << mode.sound << " +" << offset;
            EXPECT_EQ(windows.picture->picture->mode(), PictureView::Mode::Stretch);
            EXPECT_EQ(services.sound->calls.last(), QString::fromLatin1(mode.sound));
        }
    EXPECT_EQ(errorsOf(services), QString());
}

// The overlay changes colour every half-period of its mode, green and red in turn; at
// 60 ms that is about eight red-and-green periods a second.
TEST_F(Cycles, HalfPeriodPerMode)
{
    for (const Mode &mode : kModes) {
        start(mode);
        const qint64 t0 = now();
        const auto changes = colourChanges(2000);
        ASSERT_FALSE(changes.empty());
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].at - t0, qint64(i + 1) * mode.halfPeriod) << mode.sound << " change " << i;
            EXPECT_EQ(changes[i].value, i % 2 == 0 ? colours::green : colours::red) << mode.sound << " change " << i;
        }
        EXPECT_EQ(changes.size(), size_t(2000 / mode.halfPeriod));
    }
    EXPECT_EQ(errorsOf(services), QString());
}

// However late the event loop delivers each tick, both cycles keep their schedule from the
// moment they were started: over 30 s of each mode, with every tick 3 ms late, each colour
// change lies 3 ms after its place on the nominal grid of that mode's start, and each text
// change 3 ms after its place on the grid of the first start (a restart in the digit phase
// keeps the running period).
TEST_F(Cycles, LateTicksDoNotSlowTheCyclesDown)
{
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("Calm"));
    services.clock->setTickLatency(3);
    const qint64 textStart = now();
    std::vector<Change<QString>> seenTexts;
    for (const Mode &mode : kModes) {
        start(mode);
        const qint64 t0 = now();
        std::vector<Change<Colour>> seenColours;
        Colour colour = windows.overlay->colour();
        QString text = windows.picture->suggestionLine->caption();
        for (int i = 0; i < 30000; ++i) {
            advance(1);
            if (windows.overlay->colour() != colour)
                seenColours.push_back({now() - t0, colour = windows.overlay->colour()});
            if (windows.picture->suggestionLine->caption() != text)
                seenTexts.push_back({now() - textStart, text = windows.picture->suggestionLine->caption()});
        }
        ASSERT_EQ(seenColours.size(), size_t((30000 - 3) / mode.halfPeriod)) << mode.sound;
        for (size_t i = 0; i < seenColours.size(); ++i)
            ASSERT_EQ(seenColours[i].at, qint64(i + 1) * mode.halfPeriod + 3) << mode.sound << " change " << i;
    }
    ASSERT_EQ(seenTexts.size(), 2u * 200 - 1); // the 200th flash would end at 90003
    for (size_t i = 0; i < seenTexts.size(); ++i)
        ASSERT_EQ(seenTexts[i].at, qint64(i / 2) * 450 + (i % 2 ? 450 : 400) + 3) << "text change " << i;
    EXPECT_EQ(errorsOf(services), QString());
}

// The suggestion shows for 50 ms out of every 450 ms, read from the text box at each
// flash; an empty suggestion leaves the line blank for those 50 ms.
TEST_F(Cycles, SuggestionFlashes50MsOfEvery450AndIsReadAtEachFlash)
{
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("Calm"));
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    const qint64 t0 = now();
    auto changes = textChanges(900);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].at - t0, 400);
    EXPECT_EQ(changes[0].value, QStringLiteral("Calm"));
    EXPECT_EQ(changes[1].at - t0, 450);
    EXPECT_EQ(changes[1].value, kDigitRow);
    EXPECT_EQ(changes[2].at - t0, 850);
    EXPECT_EQ(changes[3].at - t0, 900);

    control<QLineEdit>(*windows.menu, "suggestionEdit")
        ->setText(QStringLiteral("Warm & heavy")); // typed during the digit phase
    changes = textChanges(450);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].at - t0, 1300);
    EXPECT_EQ(changes[0].value, QStringLiteral("Warm & heavy"));

    control<QLineEdit>(*windows.menu, "suggestionEdit")->clear();
    changes = textChanges(450);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].at - t0, 1750);
    EXPECT_EQ(changes[0].value, QString());
    EXPECT_EQ(changes[1].at - t0, 1800);
    EXPECT_EQ(changes[1].value, kDigitRow);
}

// Starting again with the interval a timer already runs at keeps its running period; a
// new interval, or a timer that was off, starts a fresh one.
TEST_F(Cycles, RestartKeepsARunningPeriodOfTheSameInterval)
{
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("Calm"));
    press(control<platform::PanelButton>(*windows.menu, "tranceButton")); // t = 0
    advance(100);
    press(control<platform::PanelButton>(*windows.menu, "tranceButton")); // red phase, same interval: nothing re-timed
    auto colours = colourChanges(200);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].at, 225);
    auto texts = textChanges(120); // t = 420
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].at, 400);

    // Green phase (red-phase timer off): red at once, then green one half-period from now.
    press(control<platform::PanelButton>(*windows.menu, "tranceButton")); // t = 420
    EXPECT_EQ(windows.overlay->colour(), colours::red);
    colours = colourChanges(300);
    ASSERT_GE(colours.size(), 1u);
    EXPECT_EQ(colours[0].at, 420 + 225);

    // Another mode re-times the flicker from the moment of its start.
    press(control<platform::PanelButton>(*windows.menu, "energyButton")); // t = 720
    colours = colourChanges(130);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].at, 720 + 60);
    EXPECT_EQ(colours[1].at, 720 + 120);
    EXPECT_EQ(errorsOf(services), QString());
}

// A refused timer stops the mode start at that very step, with "Not enough timers
// available" in the standard error box. The timer starts of a first start are, in order:
// Red-phase timer enabled and re-timed, digit-row timer enabled and re-timed.
struct StartRefusal {
    int refused;
    Colour colour;
    QString text;
    int timer1Interval, timer2Interval;
    bool stretched;
};

void PrintTo(const StartRefusal &c, std::ostream *os) { *os << "start " << c.refused << " refused"; }

class RefusedStart : public Cycles, public ::testing::WithParamInterface<StartRefusal> {};

TEST_P(RefusedStart, StopsTheStartAtThatStep)
{
    const StartRefusal &c = GetParam();
    stepClock->refuseStart(c.refused);
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    EXPECT_EQ(errorsOf(services), QStringLiteral("Not enough timers available."));
    EXPECT_EQ(windows.overlay->colour(), c.colour);
    EXPECT_EQ(windows.picture->suggestionLine->caption(), c.text);
    EXPECT_EQ(windows.stimulation->redPhaseTimer().interval(), c.timer1Interval);
    EXPECT_EQ(windows.stimulation->greenPhaseTimer().interval(), c.timer2Interval);
    EXPECT_EQ(windows.picture->picture->mode() == PictureView::Mode::Stretch, c.stretched);
    EXPECT_EQ(services.sound->calls, QStringList()); // the sound is the start's last step
}

INSTANTIATE_TEST_SUITE_P(EachStart, RefusedStart,
                         ::testing::Values(StartRefusal{1, colours::aqua, QString(), 1000, 1000, false},
                                           StartRefusal{2, colours::aqua, QString(), 225, 1000, false},
                                           StartRefusal{3, colours::red, QString(), 225, 225, true},
                                           StartRefusal{4, colours::red, kDigitRow, 225, 225, true}),
                         [](const ::testing::TestParamInfo<StartRefusal> &info) {
                             return "Start" + std::to_string(info.param.refused);
                         });

// Started again during the green phase, a mode re-times the running green-phase timer as well; when
// that is refused the overlay stays green and the rest of the start is skipped.
TEST_F(Cycles, RefusedRetimingOfTheGreenPhaseStopsTheStart)
{
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    advance(225);
    ASSERT_EQ(windows.overlay->colour(), colours::green);
    stepClock->refuseStart(3); // red-phase timer enabled and re-timed, green-phase timer re-timed
    press(control<platform::PanelButton>(*windows.menu, "energyButton"));
    EXPECT_EQ(errorsOf(services), QStringLiteral("Not enough timers available."));
    EXPECT_EQ(windows.overlay->colour(), colours::green);
    EXPECT_EQ(services.sound->calls, QStringList{"1.wav"});
}

// In the cycles, a refusal stops the handler's procedure at its step too: what came before
// it is done, and the timer that should have been turned off still runs.
struct CycleRefusal {
    const char *name;
    int refused; // counted from the end of a first "Trance relaxation" start
    qint64 at;   // when the refused handler runs
    void (*check)(const ProgramWindows &windows);
};

void PrintTo(const CycleRefusal &c, std::ostream *os) { *os << c.name; }

class RefusedCycle : public Cycles, public ::testing::WithParamInterface<CycleRefusal> {};

TEST_P(RefusedCycle, StopsTheProcedureAtThatStep)
{
    const CycleRefusal &c = GetParam();
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("Calm"));
    press(control<platform::PanelButton>(*windows.menu, "tranceButton"));
    stepClock->refuseStart(c.refused);
    advance(c.at - 1);
    ASSERT_EQ(errorsOf(services), QString()) << c.name;
    advance(1);
    EXPECT_EQ(errorsOf(services), QStringLiteral("Not enough timers available.")) << c.name;
    c.check(windows);
}

INSTANTIATE_TEST_SUITE_P(
    EachProcedure, RefusedCycle,
    ::testing::Values(CycleRefusal{"GreenPhaseEnablesItsTimer", 1, 225,
                                   [](const ProgramWindows &windows) {
                                       EXPECT_EQ(windows.overlay->colour(), colours::red);
                                       EXPECT_TRUE(windows.stimulation->redPhaseTimer().enabled());
                                   }},
                      // 400: suggestion timer enabled and re-timed; 450: the red phase first, the green-phase
                      // timer having been started first.
                      CycleRefusal{"RedPhaseEnablesItsTimer", 4, 450,
                                   [](const ProgramWindows &windows) {
                                       EXPECT_EQ(windows.overlay->colour(), colours::red);
                                       EXPECT_TRUE(windows.stimulation->greenPhaseTimer().enabled());
                                   }},
                      CycleRefusal{"SuggestionEnablesItsTimer", 2, 400,
                                   [](const ProgramWindows &windows) {
                                       EXPECT_EQ(windows.picture->suggestionLine->caption(), QStringLiteral("Calm"));
                                       EXPECT_EQ(windows.stimulation->suggestionTimer().interval(), 1000);
                                       EXPECT_TRUE(windows.stimulation->digitRowTimer().enabled());
                                   }},
                      CycleRefusal{"SuggestionRetimesItsTimer", 3, 400,
                                   [](const ProgramWindows &windows) {
                                       EXPECT_EQ(windows.picture->suggestionLine->caption(), QStringLiteral("Calm"));
                                       EXPECT_EQ(windows.stimulation->suggestionTimer().interval(), 50);
                                       EXPECT_FALSE(windows.stimulation->suggestionTimer().running());
                                       EXPECT_TRUE(windows.stimulation->digitRowTimer().enabled());
                                   }},
                      CycleRefusal{"DigitRowEnablesItsTimer", 5, 450,
                                   [](const ProgramWindows &windows) {
                                       EXPECT_EQ(windows.picture->suggestionLine->caption(), QStringLiteral("Calm"));
                                       EXPECT_TRUE(windows.stimulation->suggestionTimer().enabled());
                                   }}),
    [](const ::testing::TestParamInfo<CycleRefusal> &info) { return std::string(info.param.name); });
