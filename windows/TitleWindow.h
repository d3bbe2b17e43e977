#pragma once
// The title window: the program's main window. It blends in over eight seconds, then fills
// the work area and stays there; its three word-links open the About box, the menu window
// and the Help window. Closing it ends the program.

#include "platform/widgets/AppWindow.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PictureView.h"

#include <QIcon>
#include <QMetaObject>
#include <memory>

namespace platform {
class Timer;
}

class QScreen;
struct ProgramWindows;

namespace platform {
class PrepaintedPieces;
}

class TitleWindow : public platform::AppWindow {
    Q_OBJECT
public:
    // How the texts are shown until the window has painted its first frame.
    enum class Texts {
        Labels,                    // by its labels from the start
        PrepaintedUntilFirstFrame, // drawn at build time (titleFirstFrameTexts); no font is loaded
    };
    TitleWindow(QWidget *owner, const ProgramWindows &windows, Texts texts = Texts::Labels);
    ~TitleWindow() override;
    void createControls() override;

    void aboutToShow() override;
    // Once the first frame is out: the labels are made and take over the texts' painting, in
    // the machine's fonts. Nothing where they are there already.
    void takeOverTexts();
    void openAbout();
    void openHelp();
    void openMenu();

    // Outer bounds := the work area of the window's screen, unless minimised.
    void fitToWorkArea();
    bool fitting() const { return m_fitting; }

    platform::PictureView *background = nullptr;
    // Null until the labels are made (with Texts::PrepaintedUntilFirstFrame: takeOverTexts).
    platform::Label *programName = nullptr;
    platform::Label *tagline = nullptr;
    platform::Label *makerName = nullptr;
    platform::Label *aboutLink = nullptr;
    platform::Label *helpLink = nullptr;
    platform::Label *menuLink = nullptr;
    platform::Label *studioLine = nullptr;

    static constexpr int kBlendMs = 8000;
    // From the first frame to the worker's start on the picture for the work area: a second
    // before the blend ends, so the start's memory does not hold it yet.
    static constexpr int kPrepareFittedPictureMs = kBlendMs - 1000;
    // The program icon at 16 and 32 pixels: the window's icon.
    static QIcon programIcon();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *) override;
    void moveEvent(QMoveEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void createLabels();
    void startFitting();
    void prepareFittedPicture();
    void followWorkArea(QScreen *screen);

    bool m_fitting = false; // from the end of the blend on
    bool m_inFit = false;
    QMetaObject::Connection m_workArea;
    std::unique_ptr<platform::Timer> m_prepareTimer;
    const Texts m_texts;
    platform::PrepaintedPieces *m_prepainted = nullptr;
    const ProgramWindows &m_windows;
};
