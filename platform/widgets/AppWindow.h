#pragma once
// Base of the program's windows. A window is created hidden, once, and lives until the
// program ends: closing it only hides it, except the main window, whose close ends the
// program.

#include "platform/widgets/Colours.h"

#include <QWidget>
#include <functional>

namespace platform {

// False where the window system keeps the placing of windows to itself (Wayland: a move is
// ignored, the compositor puts each window where it likes).
bool windowsCanBePlaced();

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

    // Make visible and bring to the front, with the keyboard focus unless told to leave it
    // where it is. The show handler runs when the window turns visible, before it reaches
    // the screen; an already visible window is only raised, and a minimised one comes back
    // in the state it had before (as showNormal() would, but a maximised window stays
    // maximised).
    enum class Focus { Take, Leave };
    void present(Focus focus = Focus::Take);
    // (The way back is QWidget::close(): it hides the window, and for the main window ends
    // the program; see closeEvent.)

    // Shows a window hidden by the main window's minimise again, as it was: placed as for a
    // show (a full-screen window full screen again), not minimised (the window manager may
    // have minimised it along with the main window), raised. No show handler: to the user
    // the window never went away.
    void restore();

    // When the window was last brought to the front (shown, raised or activated) and last
    // activated, as a count that only grows across all windows; 0 for never. Where the
    // window manager keeps no stacking list, the first is the best guess of the stacking
    // order.
    quint64 raisedAt() const { return m_raisedAt; }
    quint64 activatedAt() const { return m_activatedAt; }

    // The main window's close ends the program: the application object hands its main window
    // what to call then. Other windows only hide.
    void setOnProgramEnd(std::function<void()> endProgram) { m_endProgram = std::move(endProgram); }
    bool isMainWindow() const { return bool(m_endProgram); }

    Colour colour() const { return m_colour; }
    void setColour(Colour colour);

signals:
    // After each show by present() or restore(), once the window system has been asked to
    // put the window on the screen: what must be set on a window mapped anew goes here.
    void presented();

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
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void leaveMinimized();

    Colour m_colour = colours::buttonFace;
    QRect m_designed;
    bool m_placed = false;
    quint64 m_raisedAt = 0;
    quint64 m_activatedAt = 0;
    std::function<void()> m_endProgram;
};

} // namespace platform
