// The mode start and the two timed cycles, on the virtual clock.

#include "menu/Unit7.h"
#include "stimulation/Unit2.h"
#include "stimulation/Unit5.h"
#include "tests/stimulation/StimulationFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform;
using testing_support::StimulationTest;

namespace {

struct Mode {
    PanelButton *TForm7::*button;
    int halfPeriod;
    const char *sound;
};

const Mode kModes[] = {
    {&TForm7::Panel1, 225, "1.wav"},
    {&TForm7::Panel2, 60, "2.wav"},
    {&TForm7::Panel3, 125, "3.wav"},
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
    void start(const Mode &mode) { press(Form7->*mode.button); }
    auto colourChanges(qint64 ms)
    {
        return changesOver(services, ms, [] { return Form5->Color(); });
    }
    auto textChanges(qint64 ms)
    {
        return changesOver(services, ms, [] { return Form2->Label1->Caption(); });
    }
};

// Every start, of every mode and at any moment of a running one, shows both windows with
// the overlay at opacity 100, red and the digit row first, and loops the mode's sound.
TEST_F(Cycles, EveryStartBeginsRedWithTheDigitRow)
{
    Form7->Edit1->setText(QStringLiteral("Relax"));
    for (const Mode &mode : kModes)
        for (int offset : {0, 37, 300}) {
            advance(offset);
            start(mode);
            EXPECT_TRUE(Form2->isVisible());
            EXPECT_TRUE(Form5->isVisible());
            EXPECT_EQ(Form5->AlphaBlendValue(), 100);
            EXPECT_EQ(Form5->Color(), clRed) << mode.sound << " +" << offset;
            EXPECT_EQ(Form2->Label1->Caption(), MaskDigits) << mode.sound << " +" << offset;
            EXPECT_EQ(Form2->Image1->mode(), Image::Mode::Stretch);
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
            EXPECT_EQ(changes[i].value, i % 2 == 0 ? clGreen : clRed) << mode.sound << " change " << i;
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
    Form7->Edit1->setText(QStringLiteral("Calm"));
    services.clock->setTickLatency(3);
    const qint64 textStart = now();
    std::vector<Change<QString>> texts;
    for (const Mode &mode : kModes) {
        start(mode);
        const qint64 t0 = now();
        std::vector<Change<TColor>> colours;
        TColor colour = Form5->Color();
        QString text = Form2->Label1->Caption();
        for (int i = 0; i < 30000; ++i) {
            advance(1);
            if (Form5->Color() != colour)
                colours.push_back({now() - t0, colour = Form5->Color()});
            if (Form2->Label1->Caption() != text)
                texts.push_back({now() - textStart, text = Form2->Label1->Caption()});
        }
        ASSERT_EQ(colours.size(), size_t((30000 - 3) / mode.halfPeriod)) << mode.sound;
        for (size_t i = 0; i < colours.size(); ++i)
            ASSERT_EQ(colours[i].at, qint64(i + 1) * mode.halfPeriod + 3) << mode.sound << " change " << i;
    }
    ASSERT_EQ(texts.size(), 2u * 200 - 1); // the 200th flash would end at 90003
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(texts[i].at, qint64(i / 2) * 450 + (i % 2 ? 450 : 400) + 3) << "text change " << i;
    EXPECT_EQ(errorsOf(services), QString());
}

// The suggestion shows for 50 ms out of every 450 ms, read from the text box at each
// flash; an empty suggestion leaves the line blank for those 50 ms.
TEST_F(Cycles, SuggestionFlashes50MsOfEvery450AndIsReadAtEachFlash)
{
    Form7->Edit1->setText(QStringLiteral("Calm"));
    press(Form7->Panel1);
    const qint64 t0 = now();
    auto changes = textChanges(900);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].at - t0, 400);
    EXPECT_EQ(changes[0].value, QStringLiteral("Calm"));
    EXPECT_EQ(changes[1].at - t0, 450);
    EXPECT_EQ(changes[1].value, MaskDigits);
    EXPECT_EQ(changes[2].at - t0, 850);
    EXPECT_EQ(changes[3].at - t0, 900);

    Form7->Edit1->setText(QStringLiteral("Warm & heavy")); // typed during the digit phase
    changes = textChanges(450);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].at - t0, 1300);
    EXPECT_EQ(changes[0].value, QStringLiteral("Warm & heavy"));

    Form7->Edit1->clear();
    changes = textChanges(450);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].at - t0, 1750);
    EXPECT_EQ(changes[0].value, QString());
    EXPECT_EQ(changes[1].at - t0, 1800);
    EXPECT_EQ(changes[1].value, MaskDigits);
}

// Starting again with the interval a timer already runs at keeps its running period; a
// new interval, or a timer that was off, starts a fresh one.
TEST_F(Cycles, RestartKeepsARunningPeriodOfTheSameInterval)
{
    Form7->Edit1->setText(QStringLiteral("Calm"));
    press(Form7->Panel1); // t = 0
    advance(100);
    press(Form7->Panel1); // red phase, same interval: nothing re-timed
    auto colours = colourChanges(200);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].at, 225);
    auto texts = textChanges(120); // t = 420
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].at, 400);

    // Green phase (Timer1 off): red at once, then green one half-period from now.
    press(Form7->Panel1); // t = 420
    EXPECT_EQ(Form5->Color(), clRed);
    colours = colourChanges(300);
    ASSERT_GE(colours.size(), 1u);
    EXPECT_EQ(colours[0].at, 420 + 225);

    // Another mode re-times the flicker from the moment of its start.
    press(Form7->Panel2); // t = 720
    colours = colourChanges(130);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].at, 720 + 60);
    EXPECT_EQ(colours[1].at, 720 + 120);
    EXPECT_EQ(errorsOf(services), QString());
}

// A refused timer stops the mode start at that very step, with "Not enough timers
// available" in the standard error box. The timer starts of a first start are, in order:
// Timer1 enabled, Timer1 re-timed, Timer4 enabled, Timer4 re-timed.
struct StartRefusal {
    int refused;
    TColor colour;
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
    press(Form7->Panel1);
    EXPECT_EQ(errorsOf(services), QStringLiteral("Not enough timers available."));
    EXPECT_EQ(Form5->Color(), c.colour);
    EXPECT_EQ(Form2->Label1->Caption(), c.text);
    EXPECT_EQ(Form7->Timer1->interval(), c.timer1Interval);
    EXPECT_EQ(Form7->Timer2->interval(), c.timer2Interval);
    EXPECT_EQ(Form2->Image1->mode() == Image::Mode::Stretch, c.stretched);
    EXPECT_EQ(services.sound->calls, QStringList()); // the sound is the start's last step
}

INSTANTIATE_TEST_SUITE_P(EachStart, RefusedStart,
                         ::testing::Values(StartRefusal{1, clAqua, QString(), 1000, 1000, false},
                                           StartRefusal{2, clAqua, QString(), 225, 1000, false},
                                           StartRefusal{3, clRed, QString(), 225, 225, true},
                                           StartRefusal{4, clRed, MaskDigits, 225, 225, true}),
                         [](const ::testing::TestParamInfo<StartRefusal> &info) {
                             return "Start" + std::to_string(info.param.refused);
                         });

// Started again during the green phase, a mode re-times the running Timer2 as well; when
// that is refused the overlay stays green and the rest of the start is skipped.
TEST_F(Cycles, RefusedRetimingOfTheGreenPhaseStopsTheStart)
{
    press(Form7->Panel1);
    advance(225);
    ASSERT_EQ(Form5->Color(), clGreen);
    stepClock->refuseStart(3); // Timer1 enabled, Timer1 re-timed, Timer2 re-timed
    press(Form7->Panel2);
    EXPECT_EQ(errorsOf(services), QStringLiteral("Not enough timers available."));
    EXPECT_EQ(Form5->Color(), clGreen);
    EXPECT_EQ(services.sound->calls, QStringList{"1.wav"});
}

// In the cycles, a refusal stops the handler's procedure at its step too: what came before
// it is done, and the timer that should have been turned off still runs.
struct CycleRefusal {
    const char *name;
    int refused; // counted from the end of a first Panel1 start
    qint64 at;   // when the refused handler runs
    void (*check)();
};

void PrintTo(const CycleRefusal &c, std::ostream *os) { *os << c.name; }

class RefusedCycle : public Cycles, public ::testing::WithParamInterface<CycleRefusal> {};

TEST_P(RefusedCycle, StopsTheProcedureAtThatStep)
{
    const CycleRefusal &c = GetParam();
    Form7->Edit1->setText(QStringLiteral("Calm"));
    press(Form7->Panel1);
    stepClock->refuseStart(c.refused);
    advance(c.at - 1);
    ASSERT_EQ(errorsOf(services), QString()) << c.name;
    advance(1);
    EXPECT_EQ(errorsOf(services), QStringLiteral("Not enough timers available.")) << c.name;
    c.check();
}

INSTANTIATE_TEST_SUITE_P(
    EachProcedure, RefusedCycle,
    ::testing::Values(
        CycleRefusal{"FlickerGreenEnablesTimer2", 1, 225,
                     [] {
                         EXPECT_EQ(Form5->Color(), clRed);
                         EXPECT_TRUE(Form7->Timer1->enabled());
                     }},
        // 400: Timer3 enabled and re-timed; 450: FlickerRed first, Timer2 having been started first.
        CycleRefusal{"FlickerRedEnablesTimer1", 4, 450,
                     [] {
                         EXPECT_EQ(Form5->Color(), clRed);
                         EXPECT_TRUE(Form7->Timer2->enabled());
                     }},
        CycleRefusal{"ShowSuggestionEnablesTimer3", 2, 400,
                     [] {
                         EXPECT_EQ(Form2->Label1->Caption(), QStringLiteral("Calm"));
                         EXPECT_EQ(Form7->Timer3->interval(), 1000);
                         EXPECT_TRUE(Form7->Timer4->enabled());
                     }},
        CycleRefusal{"ShowSuggestionRetimesTimer3", 3, 400,
                     [] {
                         EXPECT_EQ(Form2->Label1->Caption(), QStringLiteral("Calm"));
                         EXPECT_EQ(Form7->Timer3->interval(), 50);
                         EXPECT_FALSE(Form7->Timer3->running());
                         EXPECT_TRUE(Form7->Timer4->enabled());
                     }},
        CycleRefusal{"ShowMaskEnablesTimer4", 5, 450, [] {
                         EXPECT_EQ(Form2->Label1->Caption(), QStringLiteral("Calm"));
                         EXPECT_TRUE(Form7->Timer3->enabled());
                     }}),
    [](const ::testing::TestParamInfo<CycleRefusal> &info) { return std::string(info.param.name); });
