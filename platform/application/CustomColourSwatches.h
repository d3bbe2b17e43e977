#pragma once
// The sixteen custom-colour slots of a colour chooser, in two rows of eight, as the
// chooser's own widget. Qt's colour dialog has such an area too, but its slots are one set
// for the whole process that Qt saves to ~/.config/QtProject.conf, the file every Qt program
// shares: a colour defined here would overwrite what other programs saved there.
//
// A click on a slot offers its colour (white for an empty one) and makes it the slot the next
// added colour goes to; adding moves on to the following slot, as Qt's own area does.

#include <QColor>
#include <QWidget>
#include <array>

namespace platform {

class CustomColourSwatches final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlots = 16;
    using Slots = std::array<QColor, kSlots>;

    // Empty slots are invalid colours.
    CustomColourSwatches(const Slots &colours, QWidget *parent);

    const Slots &colours() const { return m_slots; }
    int nextSlot() const { return m_next; }
    void addColour(const QColor &colour);

    // Where slot i is drawn, in this widget's coordinates.
    QRect slotRect(int i) const;
    QSize sizeHint() const override;

signals:
    void slotClicked(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Slots m_slots;
    int m_next = 0;
};

} // namespace platform
