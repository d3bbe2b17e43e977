#pragma once
// The menu window's settings read before the title window shows, for a menu window made only
// after the title window's first frame: the file is still read once, at the start, before
// anything is on the screen, and a file that does not answer is said so then.

#include "platform/core/IniDocument.h"

#include <optional>

struct SettingsReadAhead {
    // The file as it stood; nothing when there is no settings file or it did not answer in time.
    std::optional<platform::IniDocument> document;
    bool unanswered = false;
};

// Reads the file as the menu window's creation would, within the same bound, and reports a
// file that does not answer at once.
SettingsReadAhead readSettingsAhead();

// The end of a run whose menu window was never made (ended before the title window's first
// frame, by a signal or at once): the start is counted and saved as the menu window's end
// would save it, and every other key is left as the file holds it. Nothing is written where
// the file did not answer at the start, or where its counter is no number (the menu window
// would have kept that text). A failing write raises.
void saveStartCountAhead(const SettingsReadAhead &ahead);
