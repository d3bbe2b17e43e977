#pragma once
// The Licence window, opened from the menu window. It takes on the menu window's colours
// each time it is shown; its text box keeps its own.

#include "windows/InfoWindow.h"

class QPlainTextEdit;

class LicenceWindow : public InfoWindow {
    Q_OBJECT
public:
    using InfoWindow::InfoWindow;
    void createControls() override;

    QPlainTextEdit *licenceText = nullptr;
};
