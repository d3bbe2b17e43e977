#include "platform/widgets/PrepaintedPieces.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

PrepaintedPieces::PrepaintedPieces(QWidget *parent, std::vector<PrepaintedPiece> pieces)
    : QWidget(parent), m_pieces(std::move(pieces))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
}

void PrepaintedPieces::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    for (const PrepaintedPiece &piece : m_pieces) {
        const QRect place(piece.at, piece.pixels.size());
        if (event->rect().intersects(place))
            p.drawImage(place, piece.pixels); // at a ratio of 1, a plain copy
    }
}

} // namespace platform
