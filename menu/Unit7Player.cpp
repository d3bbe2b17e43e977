// The folder music player: the play list, the Play/Stop button and the one-second timer.

#include "menu/Unit7.h"

void TForm7::ShellTreeView1Change() {}
void TForm7::PlayList(const QByteArray &) {}
void TForm7::ListBox1Click() {}
void TForm7::SpeedButton1Click() {}
void TForm7::Play() {}
void TForm7::Timer6Timer() {}
