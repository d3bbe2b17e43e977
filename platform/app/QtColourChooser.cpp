#include "platform/app/QtColourChooser.h"


#include <QApplication>
#include <QColorDialog>
#include <QScreen>

namespace platform {

QPoint colourChooserPosition(const QRect &monitor, const QSize &dialog)
{
    return monitor.topLeft()
        + QPoint((monitor.width() - dialog.width()) / 2, (monitor.height() - dialog.height()) / 3);
}

namespace {

// The monitor of the program's active window, or of the fallback window when none is active.
QScreen *chooserScreen(const std::function<QWidget *()> &fallbackWindow)
{
    QWidget *window = QApplication::activeWindow();
    if (!window && fallbackWindow)
        window = fallbackWindow();
    QScreen *screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

std::optional<QColor> QtColourChooser::choose(QColor initial, std::array<QColor, 16> &custom)
{
    // Qt keeps one set of custom colours for the whole process; each dialog control has its
    // own, so they are put in before and read back after. Empty slots show white and stay
    // empty unless the user defines them.
    std::array<QColor, 16> shown;
    for (int i = 0; i < int(custom.size()); ++i) {
        shown[i] = custom[i].isValid() ? custom[i] : QColor(Qt::white);
        QColorDialog::setCustomColor(i, shown[i]);
    }

    // No parent: the chooser belongs to the application, like its message boxes.
    QColorDialog dialog(initial);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Color"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.adjustSize();
    if (QScreen *screen = chooserScreen(m_fallbackWindow))
        dialog.move(colourChooserPosition(screen->geometry(), dialog.frameGeometry().size()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    for (int i = 0; i < int(custom.size()); ++i)
        if (QColorDialog::customColor(i) != shown[i])
            custom[i] = QColorDialog::customColor(i);
    return dialog.currentColor();
}

} // namespace platform
