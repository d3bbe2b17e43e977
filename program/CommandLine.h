#pragma once
// The two options every Linux program answers, before anything else happens: no display is
// needed, and neither the settings file nor the start counter is touched. Every other
// argument is left to Qt (-platform, -display and the like) or ignored: the program takes no
// files or options of its own.

#include <optional>

// Prints the usage for --help or the version for --version on standard output and returns the
// exit status; returns nothing when neither was asked for, and the program starts.
std::optional<int> answerInformationOptions(int argc, char **argv);
