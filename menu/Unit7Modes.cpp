// The stimulation modes: the mode buttons, the sound buttons and the two timed cycles.
//
// Each cycle is a pair of timers handing over to each other, so exactly one of each pair
// runs. The steps of every procedure below run in the order written: when a timer is
// refused, the error ("Not enough timers available") leaves the procedure, and whatever
// called it, at that very step.

#include "menu/Unit7.h"

#include "platform/Application.h"
#include "platform/JpegPicture.h"
#include "platform/Places.h"
#include "stimulation/Unit2.h"
#include "stimulation/Unit5.h"

#include <QFileInfo>

using namespace platform;

const QString MaskDigits = QStringLiteral("012345678901234567890123456789012345678901234567890123456789");

namespace {

struct ModePreset {
    int halfPeriodMs; // how long the overlay stays red, and then green
    const char *picture;
    const char *sound;
};

// One row per mode button, Panel1 to Panel3.
const ModePreset kModes[] = {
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
constexpr int kMaskMs = 400;       // the digit row between flashes
constexpr int kSuggestionMs = 50;  // the suggestion text's flash

void StartMode(const ModePreset &mode)
{
    Form2->Show();
    Form5->Show(); // shown last, so it lies above the picture window
    Form5->setAlphaBlendValue(kModeOpacity);
    Form7->Timer1->setEnabled(true);
    Form7->Timer1->setInterval(mode.halfPeriodMs);
    Form7->Timer2->setInterval(mode.halfPeriodMs);
    FlickerRed();
    // Looked up in the working directory first; a folder of that name is no picture, and
    // without one the window keeps the picture it has. All the presets' pictures are JPEG files.
    const QString picture = modeFile(mode.picture);
    if (QFileInfo(picture).isFile())
        Form2->Image1->setPicture(JpegPicture::load(picture));
    Form2->Image1->setMode(Image::Mode::Stretch);
    ShowMask();
    PlayLoopingSound(modeFile(mode.sound));
}

} // namespace

void TForm7::Panel1Click() { StartMode(kModes[0]); }
void TForm7::Panel2Click() { StartMode(kModes[1]); }
void TForm7::Panel3Click() { StartMode(kModes[2]); }
// "Play" is the middle mode's sound alone, whichever mode ran last.
void TForm7::Panel4Click() { PlayLoopingSound(modeFile(kModes[1].sound)); }
void TForm7::Panel5Click() { PlayLoopingSound(QString()); }

void TForm7::Timer1Timer() { FlickerGreen(); }
void TForm7::Timer2Timer() { FlickerRed(); }
void TForm7::Timer3Timer() { ShowMask(); }
void TForm7::Timer4Timer() { ShowSuggestion(); }

void FlickerRed()
{
    Form5->setColor(clRed);
    Form7->Timer1->setEnabled(true);
    Form7->Timer2->setEnabled(false);
}

void FlickerGreen()
{
    Form7->Timer2->setEnabled(true);
    Form5->setColor(clGreen);
    Form7->Timer1->setEnabled(false);
}

void ShowMask()
{
    Form7->Timer4->setEnabled(true);
    Form2->Label1->setCaption(MaskDigits);
    Form7->Timer4->setInterval(kMaskMs);
    Form7->Timer3->setEnabled(false);
}

void ShowSuggestion()
{
    // Read afresh at every flash, so typing in the menu window changes the next one.
    Form2->Label1->setCaption(Form7->Edit1->text());
    Form7->Timer3->setEnabled(true);
    Form7->Timer3->setInterval(kSuggestionMs);
    Form7->Timer4->setEnabled(false);
}
