#include "platform/media/PresizedPicture.h"
#include "platform/media/JpegPicture.h"
#include "resources/FirstFrames.h"

#include <QFile>
#include <QPainter>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

using platform::JpegPicture;
using platform::PresizedPicture;

namespace {

const QString kTitle = QStringLiteral(":/title.jpg");

QImage drawn(platform::Picture &picture, const QSize &size)
{
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    picture.draw(painter, canvas.rect());
    return canvas;
}

QByteArray titleBytes()
{
    QFile file(kTitle);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Draws at a size, and once more after the worker asked for it when that drawing was coarse.
QImage drawnWhenMade(PresizedPicture &picture, const QSize &size)
{
    std::promise<void> asked;
    picture.setRedrawRequest([&] { asked.set_value(); });
    const QImage first = drawn(picture, size);
    const QImage finished = drawn(*JpegPicture::fromData(titleBytes()), size);
    if (first == finished) {
        picture.setRedrawRequest(nullptr);
        return first;
    }
    EXPECT_EQ(asked.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    picture.setRedrawRequest(nullptr);
    return drawn(picture, size);
}

} // namespace

// The copy made at build time is the title window's designed client size and the full
// picture smoothly scaled to it, as the program scales it; at that size the picture draws the
// copy itself and wants no worker.
TEST(PresizedPicture, DrawsTheBuildTimeCopyAtItsSize)
{
    PresizedPicture picture(kTitle, titleFirstFrame());
    ASSERT_EQ(picture.copySize(), QSize(790, 543));
    EXPECT_EQ(picture.size(), QSize(1024, 768));
    bool asked = false;
    picture.setRedrawRequest([&] { asked = true; });

    const QImage first = drawn(picture, picture.copySize());
    EXPECT_EQ(first, titleFirstFrame());
    const QImage scaledNow = QImage(kTitle)
                                 .scaled(picture.copySize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    EXPECT_LE(largestDifference(first, scaledNow), 1);
    picture.setRedrawRequest(nullptr);
    EXPECT_FALSE(asked);
}

// Any other size is the full picture decoded and scaled on the worker, drawn coarsely from the
// copy until then; prepared ahead, or prepared for another size first, it ends the same.
TEST(PresizedPicture, OtherSizesComeFromTheFullPicture)
{
    const QSize size(300, 200);
    const QImage expected = drawn(*JpegPicture::fromData(titleBytes()), size);
    ASSERT_EQ(expected.pixelColor(150, 100).alpha(), 255);

    PresizedPicture plain(kTitle, titleFirstFrame());
    const QImage coarse = drawn(plain, size);
    EXPECT_NE(coarse.pixel(150, 100), qRgb(0, 0, 0)) << "the copy stretched meanwhile";
    EXPECT_EQ(drawnWhenMade(plain, size), expected);

    PresizedPicture prepared(kTitle, titleFirstFrame());
    prepared.prepare(size);
    EXPECT_EQ(drawnWhenMade(prepared, size), expected);

    PresizedPicture misprepared(kTitle, titleFirstFrame());
    misprepared.prepare(QSize(1280, 1000));
    EXPECT_EQ(drawnWhenMade(misprepared, size), expected);
}

// A picture that is not there is empty and draws nothing, as a built-in picture does.
TEST(PresizedPicture, MissingPictureDrawsNothing)
{
    PresizedPicture picture(QStringLiteral(":/no-such.jpg"), titleFirstFrame());
    EXPECT_TRUE(picture.size().isEmpty());
    EXPECT_EQ(drawn(picture, QSize(300, 200)).pixel(150, 100), qRgb(0, 0, 0));
}
