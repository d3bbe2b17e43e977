/*
 * Draws a grid of colour slots and turns clicks into colours, working on its own copy of the slots
 * passed in. Painting and hit-testing both go through slotRect, so a click finds exactly what is
 * drawn. A click and addColour both move m_next, but only addColour changes a stored colour.
 */
#include "platform/application/CustomColourSwatches.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {
constexpr int kColumns = 8;
constexpr int kRows = CustomColourSwatches::kSlots / kColumns;
// The size of Qt's own colour wells, so the dialog keeps its look.
constexpr int kCellWidth = 28, kCellHeight = 24, kMargin = 2;
} // namespace

CustomColourSwatches::CustomColourSwatches(const Slots &colours, QWidget *parent) : QWidget(parent), m_slots(colours)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QSize CustomColourSwatches::sizeHint() const { return {kColumns * kCellWidth, kRows * kCellHeight}; }

QRect CustomColourSwatches::slotRect(int i) const
{
    // Column by column, as Qt numbers its custom cells.
    const int column = i / kRows, row = i % kRows;
    // Slot 5 is column 2, row 1: its cell starts at (56, 24), and the margin leaves 24 by 20
    // pixels at (58, 26).
    return QRect(column * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight)
        .adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

void CustomColourSwatches::addColour(const QColor &colour)
{
    m_slots[size_t(m_next)] = colour;
    // After slot 15 this wraps to 0, so further colours replace those already there.
    m_next = (m_next + 1) % kSlots;
    update();
}

void CustomColourSwatches::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < kSlots; ++i) {
        const QRect r = slotRect(i);
        const QColor shown = m_slots[size_t(i)].isValid() ? m_slots[size_t(i)] : QColor(Qt::white);
        painter.fillRect(r, shown);
        painter.setPen(i == m_next ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
        // drawRect's outline reaches one pixel past the rectangle's width and height; shrinking it
        // keeps the border inside the slot.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void CustomColourSwatches::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < kSlots; ++i) {
        if (slotRect(i).contains(event->position().toPoint())) {
            // Moved before the signal, so a connected handler already sees the new nextSlot().
            m_next = i;
            update();
            emit slotClicked(m_slots[size_t(i)].isValid() ? m_slots[size_t(i)] : QColor(Qt::white));
            return;
        }
    }
}

} // namespace platform
