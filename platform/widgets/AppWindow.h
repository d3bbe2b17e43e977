#pragma once
// Base of the program's windows. A window is created hidden, once, and lives until the
// program ends: closing it only hides it, except the main window, whose close ends the
// program.

#include "platform/widgets/Colours.h"

#include <QWidget>
#include <functional>

namespace platform {

class AppWindow : public QWidget {
    Q_OBJECT
public:
    explicit AppWindow(QWidget *owner);

    // Builds the window's controls from its layout; called once, after the window's
    // reference is set and before its creation handler.
    virtual void createControls() = 0;

    // The handlers a window may have; the default ones do nothing. They are called inside
    // the handler guard.
    virtual void created() {}
    virtual void aboutToDestroy() {}
    virtual void aboutToShow() {}

    // Make visible and bring to the front. The show handler runs when the window turns
    // visible, before it reaches the screen; an already visible window is only raised.
    void present();
    // Hide; for the main window, end the program.
    void dismiss();

    // The main window's close ends the program: the application object hands its main window
    // what to call then. Other windows only hide.
    void setOnProgramEnd(std::function<void()> endProgram) { m_endProgram = std::move(endProgram); }
    bool isMainWindow() const { return bool(m_endProgram); }

    Colour colour() const { return m_colour; }
    void setColour(Colour colour);
    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

protected:
    // Designed placement: the outer top-left corner and the client size, at 96 dpi.
    void setDesignedGeometry(int left, int top, int clientWidth, int clientHeight);
    // Called each time the window is about to turn visible; the default applies the designed
    // placement at the first showing only, later showings keep where the user left it.
    virtual void placeForShow();
    // Shows a new colour of the window. The default makes it the palette's window colour,
    // which the controls inherit; a window without controls may paint it itself.
    virtual void applyColour();

    void closeEvent(QCloseEvent *event) override;

private:
    Colour m_colour = colours::buttonFace;
    QRect m_designed;
    bool m_placed = false;
    std::function<void()> m_endProgram;
};

} // namespace platform
