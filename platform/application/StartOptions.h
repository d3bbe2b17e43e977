#pragma once
// What the program knows before anything starts: the command line, read once, and where this
// copy keeps its settings and finds its modes' files, worked out once. program/CommandLine
// fills it; the answer to --help or --version is given from it, and the rest is handed to
// Services::real.

#include "platform/core/Places.h"

#include <QString>

namespace platform {

struct StartOptions {
    // --help or --version: answered on standard output, and nothing else starts.
    enum class Request { Start, Help, Version };
    Request request = Request::Start;
    // Qt's own -platform or -display named where the windows go, so the program needs no
    // display variable (Qt reads the options itself from the arguments it is given).
    bool displayNamed = false;
    Places places;
    // The settings file: the settings folder's file of the stored name; empty when the folder
    // is unknown (Services::settingsFile).
    QString settingsFile;
};

} // namespace platform
