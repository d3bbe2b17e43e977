#include "platform/media/Picture.h"
#include "platform/widgets/FlatButton.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PanelButton.h"
#include "platform/widgets/PictureView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

// "&" is a mnemonic prefix in every label: hidden, and "&&" shows one "&".
TEST(Label, MnemonicPrefix)
{
    const struct {
        const char *caption;
        const char *shown;
    } cases[] = {{"Play", "Play"}, {"&Play", "Play"}, {"Rock && Roll", "Rock & Roll"}, {"a&b&&c&", "ab&c"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(Label::displayText(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown)) << c.caption;
}

// An auto-sized label keeps its left edge and fits its text; the hidden prefix takes no room.
// It measures only once polished (shown, or asked to be ready), so a hidden window's labels
// load no font at start.
TEST(Label, AutoSizeFitsText)
{
    QWidget parent;
    Label label(&parent);
    label.move(88, 32);
    label.setCaption(QStringLiteral("0123456789"));
    const QSize unpolished = label.size();
    label.ensurePolished();
    EXPECT_NE(label.size(), unpolished);
    const int digits = label.width();
    EXPECT_GT(digits, 0);
    label.setCaption(QStringLiteral("0123456789&"));
    EXPECT_EQ(label.width(), digits);
    label.setCaption(QStringLiteral("01234567890123456789"));
    EXPECT_GT(label.width(), digits);
    EXPECT_EQ(label.pos(), QPoint(88, 32));
}

// Panel and flat buttons press on a click inside them and never take the focus.
TEST(Buttons, ClickIsThePressAndNoFocus)
{
    QWidget parent;
    PanelButton panel(&parent);
    FlatButton flat(&parent);
    panel.setGeometry(0, 0, 100, 40);
    flat.setGeometry(0, 50, 100, 40);
    parent.show();
    QSignalSpy panelSpy(&panel, &PanelButton::clicked);
    QSignalSpy flatSpy(&flat, &FlatButton::clicked);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(90, 35));
    QTest::mouseClick(&flat, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(50, 20));
    EXPECT_EQ(panelSpy.count(), 1);
    EXPECT_EQ(flatSpy.count(), 1);
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(flat.focusPolicy(), Qt::NoFocus);
}

// Every clickable control is clicked as a push button is: the left button pressed on it and
// released over it. Released outside, or with another button, it is no click, and no press
// or release on a control reaches the window behind it.
TEST(Buttons, ClickIsAPressAndAReleaseInside)
{
    struct Behind : QWidget {
        int events = 0;
        void mousePressEvent(QMouseEvent *) override { ++events; }
        void mouseReleaseEvent(QMouseEvent *) override { ++events; }
    } behind;
    behind.resize(200, 200);
    Label label(&behind);
    label.setAutoSize(false);
    PictureView picture(&behind);
    PanelButton panel(&behind);
    FlatButton flat(&behind);
    const struct {
        const char *name;
        ClickableWidget *control;
    } controls[] = {{"label", &label}, {"picture", &picture}, {"panel", &panel}, {"flat", &flat}};
    int top = 0;
    for (const auto &c : controls) {
        c.control->setGeometry(0, top, 100, 40);
        top += 50;
    }
    behind.show();
    const struct {
        const char *gesture;
        Qt::MouseButton button;
        QPoint release;
        int clicks;
    } gestures[] = {
        {"left, released inside", Qt::LeftButton, {90, 35}, 1},
        {"left, released outside", Qt::LeftButton, {150, 20}, 0},
        {"left, released just below", Qt::LeftButton, {50, 40}, 0},
        {"right, released inside", Qt::RightButton, {50, 20}, 0},
    };
    for (const auto &c : controls)
        for (const auto &g : gestures) {
            SCOPED_TRACE(std::string(c.name) + ": " + g.gesture);
            QSignalSpy clicked(c.control, &ClickableWidget::clicked);
            QTest::mousePress(c.control, g.button, {}, QPoint(10, 10));
            EXPECT_EQ(c.control->isPressed(), g.button == Qt::LeftButton);
            QTest::mouseRelease(c.control, g.button, {}, g.release);
            EXPECT_FALSE(c.control->isPressed());
            EXPECT_EQ(clicked.count(), g.clicks);
        }
    EXPECT_EQ(behind.events, 0);
}

// A built-in picture that was told its first drawing size decodes and scales in the
// background and then draws exactly what it draws unprepared; told a size it is not drawn
// at, it still draws the size asked for.
TEST(BuiltInPicture, PreparedDrawingIsTheSame)
{
    const QSize target(300, 200);
    auto draw = [&](platform::Picture &picture) {
        QImage canvas(target, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        picture.draw(painter, QRect(QPoint(0, 0), target));
        return canvas;
    };
    const auto plain = platform::builtInPicture(QStringLiteral(":/title.jpg"));
    const auto prepared = platform::builtInPicture(QStringLiteral(":/title.jpg"));
    const auto misprepared = platform::builtInPicture(QStringLiteral(":/title.jpg"));
    prepared->prepare(target);
    misprepared->prepare(QSize(640, 480));
    const QImage expected = draw(*plain);
    ASSERT_EQ(expected.pixelColor(150, 100).alpha(), 255);
    EXPECT_EQ(draw(*prepared), expected);
    EXPECT_EQ(draw(*misprepared), expected);
}
