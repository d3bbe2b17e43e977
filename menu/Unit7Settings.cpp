// The personal settings: loaded when the window is created, saved when it is destroyed,
// and the two colour choosers.

#include "menu/Unit7.h"

void TForm7::FormCreate() {}
void TForm7::FormDestroy() {}
void TForm7::Panel10Click() {}
void TForm7::Panel11Click() {}
