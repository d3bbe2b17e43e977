// Writes a C++ source file holding a picture scaled to one size and encoded as a JPEG: the
// copy a window paints its first frame from, decoded straight into the format it is painted
// in, so the start neither decodes the full picture nor scales it. The scaling is the one the
// program does itself (Qt's smooth scaling), and the quality high enough that the copy cannot
// be told from a picture scaled at run time.
//
// Usage: make_first_frame_copy PICTURE WIDTH HEIGHT SYMBOL OUTPUT.cpp

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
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
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    QImageWriter writer(&jpeg, "jpeg");
    writer.setQuality(95);
    if (!writer.write(
            full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32))) {
        std::fprintf(stderr, "make_first_frame_copy: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    QByteArray text = "// Made by make_first_frame_copy from " + QByteArray(argv[1]).split('/').last() + " at "
                      + argv[2] + "x" + argv[3]
                      + " pixels.\n#include <QByteArray>\n\nnamespace {\nconst unsigned char kBytes[] = {";
    const QByteArray &bytes = jpeg.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text += (i % 20 ? "" : "\n") + QByteArray::number(uchar(bytes[i])) + ',';
    text += "\n};\n} // namespace\n\nQByteArray " + QByteArray(argv[4])
            + "() { return QByteArray::fromRawData(reinterpret_cast<const char *>(kBytes), sizeof kBytes); }\n";
    QFile out(QString::fromLocal8Bit(argv[5]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        std::fprintf(stderr, "make_first_frame_copy: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
