#include "platform/application/QtColourChooser.h"

#include "platform/application/CustomColourSwatches.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace platform {

QPoint colourChooserPosition(const QRect &monitor, const QSize &dialog)
{
    return monitor.topLeft() + QPoint((monitor.width() - dialog.width()) / 2, (monitor.height() - dialog.height()) / 3);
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

// The box layout holding `widget`, anywhere below `layout`, and the widget's place in it.
QBoxLayout *boxHolding(QLayout *layout, QWidget *widget, int *index)
{
    if (!layout)
        return nullptr;
    const int at = layout->indexOf(widget);
    if (at >= 0) {
        *index = at;
        return qobject_cast<QBoxLayout *>(layout);
    }
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout *inner = boxHolding(layout->itemAt(i)->layout(), widget, index))
            return inner;
    return nullptr;
}

QWidget *childWithText(QColorDialog &dialog, const QString &text, bool button)
{
    if (button) {
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
    } else {
        for (QLabel *l : dialog.findChildren<QLabel *>())
            if (l->text() == text)
                return l;
    }
    return nullptr;
}

// Puts the program's own slots and "Add to Custom Colors" button where Qt's stand, and hides
// Qt's. Qt 6.4 marks its process-wide custom colours as changed at any setCustomColor (by
// code, by its "Add" button, or by a colour dropped on its area) and writes all sixteen to
// QtProject.conf when the dialog's options go away; with its area out of reach nothing ever
// marks them. (Qt's "Custom colors" label stays, pointing at the program's slots.)
CustomColourSwatches *installOwnSlots(QColorDialog &dialog, const CustomColourSwatches::Slots &colours)
{
    auto *label = qobject_cast<QLabel *>(childWithText(dialog, QColorDialog::tr("&Custom colors"), false));
    QWidget *qtWell = label ? label->buddy() : nullptr;
    QWidget *qtAdd = childWithText(dialog, QColorDialog::tr("&Add to Custom Colors"), true);

    auto *swatches = new CustomColourSwatches(colours, &dialog);
    auto *add = new QPushButton(QColorDialog::tr("&Add to Custom Colors"), &dialog);
    add->setObjectName(QStringLiteral("addToCustomColours"));
    QObject::connect(add, &QPushButton::clicked, swatches,
                     [&dialog, swatches] { swatches->addColour(dialog.currentColor()); });
    QObject::connect(swatches, &CustomColourSwatches::slotClicked, &dialog, &QColorDialog::setCurrentColor);
    int wellAt = -1, addAt = -1;
    QBoxLayout *wellBox = qtWell ? boxHolding(dialog.layout(), qtWell, &wellAt) : nullptr;
    QBoxLayout *addBox = qtAdd ? boxHolding(dialog.layout(), qtAdd, &addAt) : nullptr;
    if (wellBox && addBox) {
        wellBox->insertWidget(wellAt, swatches);
        if (addBox == wellBox && addAt >= wellAt)
            ++addAt;
        addBox->insertWidget(addAt, add);
        label->setBuddy(swatches);
    } else if (auto *main = qobject_cast<QBoxLayout *>(dialog.layout())) {
        // A dialog laid out otherwise (a small screen has no custom area at all): below it.
        main->insertWidget(0, add);
        main->insertWidget(0, swatches);
    }
    for (QWidget *qtOwn : {qtWell, qtAdd})
        if (qtOwn) {
            qtOwn->hide();
            qtOwn->setEnabled(false);
            qtOwn->setAcceptDrops(false);
        }
    return swatches;
}

} // namespace

std::optional<QColor> QtColourChooser::choose(QColor initial, std::array<QColor, 16> &custom)
{
    // No parent: the chooser belongs to the application, like its message boxes.
    QColorDialog dialog;
    // The option first: under a platform theme with a native chooser, turning the native
    // dialog off builds Qt's widgets afresh, and a colour set before would be lost.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(initial);
    CustomColourSwatches *swatches = installOwnSlots(dialog, custom);
    dialog.setWindowTitle(QStringLiteral("Color"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.adjustSize();
    if (QScreen *screen = chooserScreen(m_fallbackWindow))
        dialog.move(colourChooserPosition(screen->geometry(), dialog.frameGeometry().size()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    custom = swatches->colours();
    return dialog.currentColor();
}

} // namespace platform
