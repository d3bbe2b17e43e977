#pragma once
// The Licence window, opened from the menu window. It takes on the menu window's colours
// each time it is shown; its text box keeps its own.

#include "platform/widgets/AppWindow.h"
#include "platform/widgets/PanelButton.h"

class QPlainTextEdit;
struct ProgramWindows;

class LicenceWindow : public platform::AppWindow {
    Q_OBJECT
public:
    LicenceWindow(QWidget *owner, const ProgramWindows &windows);
    void createControls() override;

    void aboutToShow() override;
    void onCloseClicked();

    QPlainTextEdit *licenceText = nullptr;
    platform::PanelButton *closeButton = nullptr;

protected:
    void placeForShow() override;

private:
    bool m_placed = false;
    const ProgramWindows &m_windows;
};

