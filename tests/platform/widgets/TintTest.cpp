// The overlay's blend: one colour over a picture at an opacity, as a compositor would show a
// translucent window of that colour, and the window that paints it over another window,
// keeping up with that window's changes.

#include "platform/widgets/Tint.h"
#include "platform/widgets/TintedBackdrop.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// The compositor's sum, each channel rounded to the nearest value.
QRgb expected(QRgb picture, QRgb colour, int opacity)
{
    auto mix = [&](int p, int c) { return int(std::lround((p * (255.0 - opacity) + c * double(opacity)) / 255)); };
    return qRgb(mix(qRed(picture), qRed(colour)), mix(qGreen(picture), qGreen(colour)),
                mix(qBlue(picture), qBlue(colour)));
}

} // namespace

// Every channel value against the exact sum, at the modes' opacity and at its ends; the
// ends copy the picture or fill the colour, and an opacity out of range is held to them.
TEST(Tint, MatchesTheCompositorsSum)
{
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(17, 200, 255)};
    for (int opacity : {100, 150, 0, 255, 1, 254})
        for (QRgb colour : colours)
            for (int v = 0; v < 256; ++v) {
                const QRgb picture = qRgb(v, 255 - v, (v * 7) % 256);
                const QRgb got = tinted(filled({1, 1}, picture), QColor::fromRgb(colour), opacity).pixel(0, 0);
                ASSERT_EQ(got, expected(picture, colour, opacity)) << "opacity " << opacity << ", value " << v;
            }
    const QImage grey = filled({2, 2}, QColor(200, 200, 200));
    EXPECT_EQ(tinted(grey, Qt::red, 100).pixel(1, 1), qRgb(222, 122, 122)); // the end-to-end checks' values
    EXPECT_EQ(tinted(grey, QColor(0, 128, 0), 100).pixel(1, 1), qRgb(122, 172, 122));
    EXPECT_EQ(tinted(grey, Qt::red, -20).pixel(0, 0), qRgb(200, 200, 200));
    EXPECT_EQ(tinted(grey, Qt::red, 400).pixel(0, 0), qRgb(255, 0, 0));
}

// A picture of another format, or one with alpha, is taken as opaque; the result always is.
// Tinting into a larger picture touches only the place given, clipped to the target.
TEST(Tint, AnyFormatIntoItsPlaceClipped)
{
    for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_ARGB32, QImage::Format_Grayscale8}) {
        const QImage tintedImage = tinted(filled({3, 2}, QColor(200, 200, 200), format), Qt::red, 100);
        EXPECT_EQ(tintedImage.size(), QSize(3, 2));
        EXPECT_EQ(tintedImage.pixel(2, 1), qRgb(222, 122, 122)) << format;
        EXPECT_EQ(qAlpha(tintedImage.pixel(0, 0)), 255);
    }
    QImage target = filled({4, 4}, Qt::black);
    tintInto(target, {2, 2}, filled({3, 3}, Qt::white), Qt::blue, 255);
    tintInto(target, {-2, -2}, filled({3, 3}, Qt::white), Qt::red, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const QRgb want = x >= 2 && y >= 2 ? qRgb(0, 0, 255) : x == 0 && y == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 0);
            EXPECT_EQ(target.pixel(x, y), want) << x << "," << y;
        }
}

namespace {

// A window beneath, grey, with a text line that is a white bar of a width a test sets,
// counting its paints; and the window above that paints it tinted.
class Line final : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;
    int barWidth = 40;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(0, 0, barWidth, height(), Qt::white);
    }
};

class Overlay final : public QWidget {
public:
    Overlay() : backdrop(new TintedBackdrop(this)) { setAttribute(Qt::WA_OpaquePaintEvent); }
    TintedBackdrop *backdrop;
    QColor colour = Qt::red;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        backdrop->paint(p, event->region(), colour);
    }
};

class TintedBackdropTest : public ::testing::Test {
protected:
    TintedBackdropTest()
    {
        beneath.setGeometry(0, 0, 200, 100);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(200, 200, 200));
        beneath.setPalette(palette);
        beneath.setAutoFillBackground(true);
        line->setGeometry(20, 10, 120, 20);
        beneath.show();
        above.setGeometry(0, 0, 200, 100);
        above.backdrop->setOpacity(100);
        above.backdrop->setColoursAhead({Qt::red, QColor(0, 128, 0)});
        above.backdrop->follow(&beneath);
        above.show();
        settle();
    }
    // The repaints, and the tinting queued after them, carried out.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The window above shows the one beneath tinted with its colour, at every pixel.
    void expectShowsBeneathTinted(const char *when)
    {
        const QImage shown = above.grab().toImage(), under = beneath.grab().toImage();
        ASSERT_EQ(shown.size(), under.size()) << when;
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                wrong += shown.pixel(x, y) != expected(under.pixel(x, y), above.colour.rgb(), 100);
        EXPECT_EQ(wrong, 0) << when << ": pixels not tinted as a compositor would";
    }

    QWidget beneath;
    Line *line = new Line(&beneath);
    Overlay above;
};

} // namespace

// What lies beneath shows through at every pixel, and keeps showing as it changes: the text
// line repainted at another width, a child added, the window's size.
TEST_F(TintedBackdropTest, FollowsTheWindowBeneath)
{
    expectShowsBeneathTinted("at first");
    EXPECT_EQ(above.grab().toImage().pixel(100, 80), qRgb(222, 122, 122));
    EXPECT_EQ(above.grab().toImage().pixel(25, 15), expected(qRgb(255, 255, 255), qRgb(255, 0, 0), 100));

    line->barWidth = 100;
    line->update();
    settle();
    expectShowsBeneathTinted("the line wider");
    line->barWidth = 10;
    line->update();
    settle();
    expectShowsBeneathTinted("the line narrower");

    auto *added = new Line(&beneath);
    added->setGeometry(150, 60, 30, 30);
    added->show();
    settle();
    EXPECT_EQ(above.grab().toImage().pixel(160, 70), expected(qRgb(255, 255, 255), qRgb(255, 0, 0), 100));
    added->barWidth = 0;
    added->update();
    settle();
    expectShowsBeneathTinted("a child added, then changed");

    beneath.resize(160, 90);
    above.resize(160, 90);
    settle();
    expectShowsBeneathTinted("both smaller");
}

// A change of colour between those tinted ahead paints a ready picture: the window beneath is
// not read again. A new opacity or another colour is tinted when first painted.
TEST_F(TintedBackdropTest, ColourChangesPaintReadyTints)
{
    above.grab();
    const int paints = line->paints;
    for (QColor colour : {QColor(0, 128, 0), QColor(Qt::red), QColor(0, 128, 0)}) {
        above.colour = colour;
        expectShowsBeneathTinted("a colour made ahead");
    }
    EXPECT_EQ(line->paints - paints, 3) << "beneath read again for a colour change (each check grabs it once)";

    above.colour = Qt::blue;
    expectShowsBeneathTinted("a colour not made ahead");
    above.backdrop->setOpacity(255);
    EXPECT_EQ(above.grab().toImage().pixel(100, 80), qRgb(0, 0, 255));
}

// Released (the window hidden), it paints the colour alone and reads nothing beneath.
TEST_F(TintedBackdropTest, ReleasedPaintsTheColour)
{
    above.backdrop->release();
    const int paints = line->paints;
    EXPECT_EQ(above.grab().toImage().pixel(25, 15), qRgb(255, 0, 0));
    line->update();
    settle();
    EXPECT_EQ(above.grab().toImage().pixel(25, 15), qRgb(255, 0, 0));
    EXPECT_EQ(line->paints, paints + 1);
}
