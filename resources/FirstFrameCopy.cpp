// Writes a C++ source file holding a picture scaled to one size, as the pixels a window
// paints (QImage::Format_RGB32, in this machine's byte order): the copy a window paints its
// first frame from, so the start neither decodes the full picture nor scales nor converts
// it. The scaling is the one the program does itself (Qt's smooth scaling).
//
// Usage: make_first_frame_copy PICTURE WIDTH HEIGHT SYMBOL OUTPUT.cpp

#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: make_first_frame_copy PICTURE WIDTH HEIGHT SYMBOL OUTPUT.cpp\n");
        return 2;
    }
    const QImage full(QString::fromLocal8Bit(argv[1]));
    const QSize size(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    if (full.isNull() || size.isEmpty()) {
        std::fprintf(stderr, "make_first_frame_copy: cannot read %s, or no size given\n", argv[1]);
        return 1;
    }
    const QImage copy =
        full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QByteArray text = "// Made by make_first_frame_copy from " + QByteArray(argv[1]).split('/').last() + " at "
                      + argv[2] + "x" + argv[3] + " pixels.\n#include <QImage>\n\nnamespace {\n"
                      + "alignas(16) const quint32 kPixels[] = {";
    for (int y = 0; y < copy.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(copy.constScanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            text += (x % 12 ? "" : "\n") + QByteArray("0x") + QByteArray::number(line[x], 16) + ',';
    }
    text += "\n};\n} // namespace\n\nQImage " + QByteArray(argv[4])
            + "()\n{\n    return QImage(reinterpret_cast<const uchar *>(kPixels), " + argv[2] + ", " + argv[3] + ", "
            + QByteArray::number(copy.width() * 4) + ", QImage::Format_RGB32);\n}\n";
    QFile out(QString::fromLocal8Bit(argv[5]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        std::fprintf(stderr, "make_first_frame_copy: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
