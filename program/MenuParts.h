#pragma once
// The parts the menu window drives but does not make: the stimulation session over the two
// stimulation windows, and the folder player with what the desktop sees of it (the media
// controls' remote, the sleep request). They are built here, where the services are picked
// and every window is known, and handed to the menu window, which owns them for as long as
// the widgets they drive live.

struct ProgramWindows;

// Once the menu window is made: the session (named in `windows` from then on) over the
// picture window and the overlay, reading the menu's suggestion box at each flash; the player
// over the menu's play-list widgets, with the media controls told of every change it makes
// and the sleep request held exactly while it plays. Nothing when the menu's controls could
// not be made.
void createMenuParts(ProgramWindows &windows);
