// The JPEG picture: what each kind of file gives at load and at its first drawing.

#include "platform/media/JpegPicture.h"
#include "platform/core/Error.h"
#include "testing/JpegFixtures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <cstdio>
#include <fcntl.h>
#include <jpeglib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jerror.h>

using namespace platform;
namespace fx = jpeg_fixtures;

namespace {

constexpr QRgb kCanvas = 0xFFFF00FF; // untouched by the picture
constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kGrey = 0xFF808080;

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24
           && std::abs(qBlue(a) - qBlue(b)) < 24;
}

QString hex(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bands(fx::Coding coding = fx::Coding::Baseline) { return fx::encode(fx::twoBands(64, 48), coding); }

// Something a fixture keeps alive while the file is loaded (a lock), or nothing.
using Keep = std::shared_ptr<void>;

struct Fixture {
    const char *name;
    std::function<Keep(const QString &path)> make;
    QString loadError; // "%1" stands for the file's full path
    QString drawError;
    QRgb top, bottom; // after drawing onto a magenta canvas of 64x48
};

Keep bytesOf(const QString &path, const QByteArray &bytes)
{
    writeBytes(path, bytes);
    return nullptr;
}

QString number(int code) { return QStringLiteral("JPEG error #%1").arg(code); }

// clang-format off
const Fixture kFixtures[] = {
    {"Valid", [](const QString &p) { return bytesOf(p, bands()); }, {}, {}, kRed, kBlue},
    {"ValidProgressive", [](const QString &p) { return bytesOf(p, bands(fx::Coding::Progressive)); }, {}, {}, kRed,
     kBlue},
    {"ValidGrey", [](const QString &p) { return bytesOf(p, bands(fx::Coding::Grey)); }, {}, {},
     qRgb(qGray(kRed), qGray(kRed), qGray(kRed)), qRgb(qGray(kBlue), qGray(kBlue), qGray(kBlue))},
    {"ValidAdobeCmyk", [](const QString &p) { return bytesOf(p, bands(fx::Coding::AdobeCmyk)); }, {}, {}, kRed,
     kBlue},
    // Loads without a word; the first drawing finds the file empty.
    {"ZeroBytes", [](const QString &p) { return bytesOf(p, QByteArray()); }, {}, number(42), kCanvas, kCanvas},
    {"NotStartingWithFFD8", [](const QString &p) { return bytesOf(p, "GIF89a" + bands().mid(6)); }, number(53), {},
     0, 0},
    {"OnlyStartAndEndOfImage", [](const QString &p) { return bytesOf(p, QByteArray::fromHex("FFD8FFD9")); },
     number(51), {}, 0, 0},
    // Lesser damage: drawn as far as it decodes, no report.
    {"Truncated", [](const QString &p) { return bytesOf(p, fx::truncatedMidScan(bands())); }, {}, {}, kRed,
     0},
    // Rows up to the damage stay; the decoder fills the rest of that scan itself.
    {"ScanHeaderInTheMiddleOfTheScan",
     [](const QString &p) { return bytesOf(p, fx::withScanHeaderMidScan(bands())); }, {}, number(JERR_EOI_EXPECTED),
     kRed, kGrey},
    // Fatal before any row came out: the picture keeps its size, all white.
    {"ProgressiveWithBadLaterScan",
     [](const QString &p) { return bytesOf(p, fx::withBadSecondScan(bands(fx::Coding::Progressive))); }, {},
     number(JERR_BAD_PROGRESSION), kWhite, kWhite},
    {"EndlessScans",
     [](const QString &p) { return bytesOf(p, fx::withScans(bands(fx::Coding::Progressive), 600)); }, {},
     QStringLiteral("JPEG picture with more than 500 scans"), kWhite, kWhite},
    {"HugeClaimedSize", [](const QString &p) { return bytesOf(p, fx::withClaimedSize(bands(), 65500, 65500)); },
     QStringLiteral("JPEG picture too large: 65500 x 65500 pixels need 256 MB to decode (at most 192 MB)"), {}, 0, 0},
    // A pipe or a device of that name is no picture; the load never waits for a writer.
    {"NamedPipe",
     [](const QString &p) {
         ::mkfifo(QFile::encodeName(p).constData(), 0644);
         return Keep();
     },
     QStringLiteral("Cannot open file \"%1\". Not a regular file"), {}, 0, 0},
    {"FolderNamed1Jpg",
     [](const QString &p) {
         QDir().mkdir(p);
         return Keep();
     },
     QStringLiteral("Cannot open file \"%1\". Is a directory"), {}, 0, 0},
    {"Missing", [](const QString &) { return Keep(); },
     QStringLiteral("Cannot open file \"%1\". No such file or directory"), {}, 0, 0},
    // A writer holding the exclusive lock keeps readers out while it writes.
    {"LockedByAWriter",
     [](const QString &p) {
         writeBytes(p, bands());
         const int fd = ::open(QFile::encodeName(p).constData(), O_RDWR);
         ::flock(fd, LOCK_EX);
         return Keep(nullptr, [fd](void *) { ::close(fd); });
     },
     QStringLiteral("Cannot open file \"%1\". Resource temporarily unavailable"), {}, 0, 0},
    {"Unreadable",
     [](const QString &p) {
         writeBytes(p, bands());
         QFile::setPermissions(p, QFileDevice::WriteOwner);
         return Keep();
     },
     QStringLiteral("Cannot open file \"%1\". Permission denied"), {}, 0, 0},
};
// clang-format on

void PrintTo(const Fixture &f, std::ostream *os) { *os << f.name; }

class JpegFile : public ::testing::TestWithParam<Fixture> {};

} // namespace

// Each file gives its message at load or at the first drawing, or its picture; a later
// drawing shows the same picture and reports nothing more.
TEST_P(JpegFile, LoadsAndDrawsAsItShould)
{
    const Fixture &f = GetParam();
    if (QByteArray(f.name) == "Unreadable" && ::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("1.jpg"));
    const Keep keep = f.make(path);

    std::shared_ptr<JpegPicture> picture;
    try {
        picture = JpegPicture::load(path);
        EXPECT_TRUE(f.loadError.isEmpty()) << "loaded, expected: " << f.loadError.toStdString();
    } catch (const Error &e) {
        const QString expected = f.loadError.contains(QLatin1String("%1")) ? f.loadError.arg(path) : f.loadError;
        EXPECT_EQ(e.message().toStdString(), expected.toStdString());
        return;
    }

    QImage canvas(64, 48, QImage::Format_RGB32);
    const auto drawOnce = [&]() -> QString {
        canvas.fill(kCanvas);
        QPainter painter(&canvas);
        try {
            picture->draw(painter, canvas.rect());
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(drawOnce().toStdString(), f.drawError.toStdString());
    const QRgb top = canvas.pixel(32, 2), bottom = canvas.pixel(32, 45);
    EXPECT_TRUE(near(top, f.top)) << "top " << hex(top).toStdString() << " expected " << hex(f.top).toStdString();
    if (f.bottom) {
        EXPECT_TRUE(near(bottom, f.bottom))
            << "bottom " << hex(bottom).toStdString() << " expected " << hex(f.bottom).toStdString();
    }
    const QImage first = canvas.copy();

    EXPECT_EQ(drawOnce().toStdString(), "") << "reported twice";
    EXPECT_EQ(canvas, first) << "a repaint drew something else";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JpegFile, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture> &info) { return std::string(info.param.name); });

// The cap is on what decoding allocates: the picture at 1/8 of its size, plus the whole-picture
// coefficient buffers of a progressive file. A 108-megapixel baseline photograph passes (a few
// MB at 1/8); a claimed 65500 x 65500 does not, nor a 108-megapixel progressive file, whose
// coefficients alone take 324 MB. Only headers are read here, so nothing big is allocated.
TEST(JpegPicture, CapIsWhatDecodingAllocates)
{
    const QByteArray baseline = fx::encode(fx::twoBands(16, 16));
    const QByteArray progressive = fx::encode(fx::twoBands(16, 16), fx::Coding::Progressive);
    const struct {
        const char *what;
        QByteArray file;
        bool loads;
    } rows[] = {
        {"108 MP baseline", fx::withClaimedSize(baseline, 12000, 9000), true},
        {"the widest baseline", fx::withClaimedSize(baseline, 65500, 1000), true},
        {"65500 x 65500 baseline", fx::withClaimedSize(baseline, 65500, 65500), false},
        {"48 MP progressive", fx::withClaimedSize(progressive, 8000, 6000), true},
        {"108 MP progressive", fx::withClaimedSize(progressive, 12000, 9000), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        std::shared_ptr<JpegPicture> picture;
        try {
            picture = JpegPicture::fromData(row.file);
        } catch (const Error &e) {
            EXPECT_FALSE(row.loads) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("JPEG picture too large: ")))
                << e.message().toStdString();
            continue;
        }
        EXPECT_TRUE(row.loads);
        EXPECT_LE(picture->decodeBytes(1), JpegPicture::kMaxDecodeBytes);
    }
}

// A real 12000 x 9000 photograph draws on a screen-sized target, decoded at 1/8 of its size.
TEST(JpegPicture, BigPhotographDraws)
{
    auto picture = JpegPicture::fromData(fx::encodeBigTwoBands(12000, 9000));
    ASSERT_EQ(picture->size(), QSize(12000, 9000));
    QImage canvas(800, 600, QImage::Format_RGB32);
    canvas.fill(kCanvas);
    QPainter painter(&canvas);
    picture->draw(painter, canvas.rect());
    EXPECT_EQ(picture->decodedEighths(), 1);
    EXPECT_EQ(picture->decoded().size(), QSize(1500, 1125));
    EXPECT_TRUE(near(canvas.pixel(400, 10), kRed)) << hex(canvas.pixel(400, 10)).toStdString();
    EXPECT_TRUE(near(canvas.pixel(400, 590), kBlue)) << hex(canvas.pixel(400, 590)).toStdString();
}

// A big picture is decoded only as finely as its target needs, in eighths of its size, and
// decoded again, more finely, when a later target is larger.
TEST(JpegPicture, DecodesDownToTheTarget)
{
    auto picture = JpegPicture::fromData(fx::encode(fx::twoBands(800, 600)));
    ASSERT_EQ(picture->size(), QSize(800, 600));
    const struct {
        QSize target;
        int eighths;
        QSize decoded;
    } steps[] = {
        {{240, 135}, 3, {300, 225}}, // 800 * 3/8 covers 240, and 600 * 3/8 covers 135
        {{100, 75}, 3, {300, 225}},  // smaller again: what is there serves
        {{1920, 1080}, 8, {800, 600}},
    };
    for (const auto &s : steps) {
        QImage canvas(s.target, QImage::Format_RGB32);
        QPainter painter(&canvas);
        picture->draw(painter, canvas.rect());
        EXPECT_EQ(picture->decodedEighths(), s.eighths) << s.target.width();
        EXPECT_EQ(picture->decoded().size(), s.decoded) << s.target.width();
        EXPECT_TRUE(near(canvas.pixel(s.target.width() / 2, 1), kRed));
        EXPECT_TRUE(near(canvas.pixel(s.target.width() / 2, s.target.height() - 2), kBlue));
    }
}
