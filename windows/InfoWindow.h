#pragma once
// Base of the three information windows (the About box, the Help and Licence windows). Each
// has a "Close" button that hides it, takes on the menu window's colours each time it is
// shown, and opens the first time on the monitor of the window it was opened from, either
// centred or at its designed place; later showings keep where the user left it.

#include "platform/widgets/AppWindow.h"
#include "platform/widgets/PanelButton.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QAbstractScrollArea;
class QScreen;
struct ProgramWindows;

class InfoWindow : public platform::AppWindow {
    Q_OBJECT
public:
    InfoWindow(QWidget *owner, const ProgramWindows &windows);
    void aboutToShow() override;

    platform::PanelButton *closeButton = nullptr;

protected:
    // What the window is before its controls: its caption; `kind`, Qt::Dialog or Qt::Window
    // with the buttons its title bar has beside those every information window has (the
    // window menu and "close"); and its colour until it is first shown.
    void setUp(const QString &caption, Qt::WindowFlags kind, platform::Colour colour);
    // The "Close" button, its top-left corner at `place` on parent.
    void addCloseButton(QWidget *parent, QPoint place);

    // How the window opens the first time: centred on the monitor, frame included, as the
    // user sees it; or at its designed outer top-left corner and client size (which it takes
    // now), moved and shrunk as far as needed to keep it whole, frame included, inside the
    // monitor's work area.
    void openCentred();
    void openAt(QPoint designedTopLeft, QSize designedClient);

    // For a window that shows one text: the text box above the "Close" button, in a client
    // that scrolls when the window is made smaller than the two. The box is read-only, in
    // the sky blue of the program's boxes whatever colour the window takes, so that its text
    // stays readable.
    template <class Box>
    Box *addTextAndClose(const char *name, QRect textBox, QPoint closeButton)
    {
        QWidget *client = makeScrollingClient(textBox.united(closeButtonPlace(closeButton)));
        auto *box = new Box(client);
        box->setReadOnly(true);
        setUpTextBox(box, name, textBox);
        addCloseButton(client, closeButton);
        return box;
    }

    void placeForShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void onCloseClicked();
    static QRect closeButtonPlace(QPoint topLeft);
    // Fills the window with a scroll area whose scroll bars appear only when the window is
    // smaller than `controls`; returns the widget they go on. It shows the window's colour.
    QWidget *makeScrollingClient(QRect controls);
    static void setUpTextBox(QAbstractScrollArea *box, const char *name, QRect place);
    void placeInsideWorkArea();
    // Centres the window on its monitor as if its frame had these margins.
    void centre(QMargins frame);
    void centreByOwnFrame();

    const ProgramWindows &m_windows;
    QRect m_designed; // empty: opens centred
    bool m_placed = false;
    bool m_centreWhenFramed = false;
    QPointer<QScreen> m_monitor; // chosen at the first showing
};
