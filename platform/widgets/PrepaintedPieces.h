#pragma once
// Pieces of pictures painted ahead (at build time) at their places over a window: what a
// window shows of its controls before they can paint themselves, such as texts whose fonts
// are not loaded yet. It takes no input; the controls under it get their clicks. Drawn at
// 96 dpi, the pieces are scaled by the screen's pixel ratio like the rest of a first frame.

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <vector>

namespace platform {

struct PrepaintedPiece {
    QPoint at; // in the parent's coordinates
    QImage pixels;
};

class PrepaintedPieces final : public QWidget {
    Q_OBJECT
public:
    // Covers the parent; keep it above the controls it stands for.
    PrepaintedPieces(QWidget *parent, std::vector<PrepaintedPiece> pieces);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const std::vector<PrepaintedPiece> m_pieces;
};

// Hands the whole pages within [data, data + bytes) of the executable's read-only data back to
// the kernel, which reads them again from the file if they are touched after all: for pictures
// drawn once, at the start, and not again.
void letGoOfPages(const void *data, size_t bytes);

} // namespace platform
