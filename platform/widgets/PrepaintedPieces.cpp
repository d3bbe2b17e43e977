#include "platform/widgets/PrepaintedPieces.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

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

void letGoOfPages(const void *data, size_t bytes)
{
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = (uintptr_t(data) + page - 1) / page * page;
    const auto end = (uintptr_t(data) + bytes) / page * page;
    // Read-only pages mapped from the file: dropped, they come back unchanged when touched.
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
}

} // namespace platform
