#pragma once
// The command line, read once before anything else happens. The program answers the two
// options every Linux program answers (--help, --version) with no display, touching neither
// the settings file nor the start counter. Qt's own options (-platform, -display and the
// like) are Qt's to read; every other argument is ignored: the program takes no files or
// options of its own.

#include "platform/application/StartOptions.h"

// The options of `argv`, and the places: worked out here and nowhere else. Only a start says
// on standard error that the executable's folder is unknown; --help says it in its text.
platform::StartOptions readStartOptions(int argc, char **argv);

// Prints the usage for --help or the version for --version on standard output and returns
// the exit status.
int answerRequest(const platform::StartOptions &options);
