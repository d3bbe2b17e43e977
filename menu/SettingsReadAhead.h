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
