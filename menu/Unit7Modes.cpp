// The stimulation modes: the mode buttons, the sound buttons and the two timed cycles.

#include "menu/Unit7.h"

const QString MaskDigits = QStringLiteral("012345678901234567890123456789012345678901234567890123456789");

void TForm7::Panel1Click() {}
void TForm7::Panel2Click() {}
void TForm7::Panel3Click() {}
void TForm7::Panel4Click() {}
void TForm7::Panel5Click() {}

void TForm7::Timer1Timer() { FlickerGreen(); }
void TForm7::Timer2Timer() { FlickerRed(); }
void TForm7::Timer3Timer() { ShowMask(); }
void TForm7::Timer4Timer() { ShowSuggestion(); }

void FlickerRed() {}
void FlickerGreen() {}
void ShowMask() {}
void ShowSuggestion() {}
