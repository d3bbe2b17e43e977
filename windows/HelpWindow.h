#pragma once
// The Help window: how to use the program, and the warning about the flicker. It takes on
// the menu window's colours each time it is shown.

#include "platform/widgets/AppWindow.h"
#include "platform/widgets/PanelButton.h"

class QTextEdit;
struct ProgramWindows;

class HelpWindow : public platform::AppWindow {
    Q_OBJECT
public:
    HelpWindow(QWidget *owner, const ProgramWindows &windows);
    void createControls() override;

    void aboutToShow() override;
    void onCloseClicked();

    QTextEdit *helpText = nullptr;
    platform::PanelButton *closeButton = nullptr;

protected:
    void placeForShow() override;

private:
    bool m_placed = false;
    const ProgramWindows &m_windows;
};

// The help text, as rich text.
extern const char *const kHelpText;
