#pragma once
// The Help window: how to use the program, and the warning about the flicker. It takes on
// the menu window's colours each time it is shown.

#include "windows/InfoWindow.h"

class QTextEdit;

class HelpWindow : public InfoWindow {
    Q_OBJECT
public:
    using InfoWindow::InfoWindow;
    void createControls() override;

    QTextEdit *helpText = nullptr;
};

// The help text, as rich text.
extern const char *const kHelpText;
