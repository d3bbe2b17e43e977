// Writes a C++ source file holding the title window's first frame as the pixels the window
// paints (QImage::Format_RGB32, in this machine's byte order): its picture scaled to the
// window's designed client size, so the start neither decodes the full picture nor scales
// nor converts it, and the pieces of that picture that its texts cover, with the texts drawn
// in by the window's own labels (windows/TitleCaptions.h), so the first frame needs no font.
// The scaling is the one the program does itself (Qt's smooth scaling).
//
// Usage: make_first_frame_copy PICTURE WIDTH HEIGHT OUTPUT.cpp

#include "platform/widgets/Fonts.h"
#include "windows/TitleCaptions.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// The images' pixels one after the other, in one array aligned as `alignment` bytes.
QByteArray pixelArray(const QByteArray &name, const std::vector<QImage> &images, int alignment)
{
    QByteArray text = "alignas(" + QByteArray::number(alignment) + ") const quint32 " + name + "[] = {";
    int i = 0;
    for (const QImage &image : images)
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                text += (i++ % 12 ? "" : "\n") + QByteArray("0x") + QByteArray::number(line[x], 16) + ',';
        }
    return text + "\n};\n";
}

// The smallest rectangle within `area` where the two pictures differ; empty where they do not.
QRect differingPart(const QImage &a, const QImage &b, const QRect &area)
{
    QRect part;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                part |= QRect(x, y, 1, 1);
    return part;
}

// The picture as the window's picture control draws it at its own size: a plain copy.
class PictureUnder final : public QWidget {
public:
    PictureUnder(QWidget *parent, const QImage &picture) : QWidget(parent), m_picture(picture)
    {
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_picture); }

private:
    const QImage m_picture;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_first_frame_copy PICTURE WIDTH HEIGHT OUTPUT.cpp\n");
        return 2;
    }
    // The labels are drawn as the program draws them, without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    platform::useDesignedFamilies();

    const QImage full(QString::fromLocal8Bit(argv[1]));
    const QSize size(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    if (full.isNull() || size.isEmpty()) {
        std::fprintf(stderr, "make_first_frame_copy: cannot read %s, or no size given\n", argv[1]);
        return 1;
    }
    const QImage copy =
        full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);

    // The window as it is made: the picture under the labels, painted together as one frame.
    QWidget window;
    window.resize(size);
    PictureUnder picture(&window, copy);
    std::vector<platform::Label *> labels;
    for (const TitleCaption &caption : kTitleCaptions)
        labels.push_back(makeCaptionLabel(&window, caption));
    const QImage texted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<QImage> pieces;
    QByteArray pieceList;
    qsizetype offset = 0;
    for (const platform::Label *label : labels) {
        const QRect part = differingPart(copy, texted, label->geometry() & texted.rect());
        if (part.isEmpty())
            continue;
        pieces.push_back(texted.copy(part));
        pieceList += "        {QPoint(" + QByteArray::number(part.x()) + ", " + QByteArray::number(part.y())
                     + "), QImage(reinterpret_cast<const uchar *>(kPieces + " + QByteArray::number(offset) + "), "
                     + QByteArray::number(part.width()) + ", " + QByteArray::number(part.height()) + ", "
                     + QByteArray::number(part.width() * 4) + ", QImage::Format_RGB32)},\n";
        offset += qsizetype(part.width()) * part.height();
    }

    // The pieces on pages of their own, which the program hands back once its labels draw the texts.
    QByteArray text =
        "// Made by make_first_frame_copy from " + QByteArray(argv[1]).split('/').last() + " at " + argv[2] + "x"
        + argv[3] + " pixels.\n#include \"resources/FirstFrames.h\"\n\nnamespace {\n"
        + pixelArray("kPixels", {copy}, 16) + pixelArray("kPieces", pieces, 4096)
        + "} // namespace\n\nQImage titleFirstFrame()\n{\n"
        + "    return QImage(reinterpret_cast<const uchar *>(kPixels), " + argv[2] + ", " + argv[3] + ", "
        + QByteArray::number(copy.width() * 4) + ", QImage::Format_RGB32);\n}\n\n"
        + "std::vector<platform::PrepaintedPiece> titleFirstFrameTexts()\n{\n    return {\n" + pieceList
        + "    };\n}\n\nvoid letGoOfTitleFirstFrameTexts() { platform::letGoOfPages(kPieces, sizeof kPieces); }\n";
    QFile out(QString::fromLocal8Bit(argv[4]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        std::fprintf(stderr, "make_first_frame_copy: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
