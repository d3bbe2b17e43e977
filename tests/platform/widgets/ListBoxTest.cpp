// The play list control: entries keep their bytes, selection from code is silent, and only
// the user's clicks and keys raise userClicked().

#include "platform/widgets/ListBox.h"
#include "platform/core/Error.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using platform::ListBox;

namespace {

class ListBoxTest : public ::testing::Test {
protected:
    ListBoxTest() : spy(&list, &ListBox::userClicked)
    {
        list.resize(200, 120);
        list.addItems({"one.mp3", "two.mp3", "three.mp3"});
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QPoint centreOf(int row) const { return list.visualRect(list.model()->index(row, 0)).center(); }
    void click(int row, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, mods, centreOf(row));
    }

    ListBox list{nullptr};
    QSignalSpy spy;
};

QString listError(const std::function<void()> &f)
{
    try {
        f();
    } catch (const platform::Error &e) {
        return e.message();
    }
    return QStringLiteral("(nothing raised)");
}

} // namespace

// A click selects the entry under the mouse and raises the click, also on the entry already
// selected (the first one at start must play when clicked). A click beside the entries or a
// Ctrl+click keeps the selection and raises nothing.
TEST_F(ListBoxTest, ClicksOfTheUser)
{
    list.setItemIndex(0);
    click(0);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(list.itemIndex(), 0);
    click(2);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(list.itemIndex(), 2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.viewport()->height() - 3));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(list.itemIndex(), 2);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(list.itemIndex(), 2);
}

// Only the left button selects: a right or middle press, release or double click on another
// entry changes nothing and raises nothing, so the current track stays what the user sees.
TEST_F(ListBoxTest, OtherButtonsChangeNothing)
{
    list.setItemIndex(0);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(list.viewport(), button, {}, centreOf(2));
        QTest::mouseDClick(list.viewport(), button, {}, centreOf(1));
        EXPECT_EQ(list.itemIndex(), 0) << button;
    }
    EXPECT_EQ(spy.count(), 0);
}

// Keys that move the selection raise the click; a key that moves nothing does not.
TEST_F(ListBoxTest, KeysOfTheUser)
{
    list.setFocus();
    list.setItemIndex(1);
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(spy.count(), 1);
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(spy.count(), 1);
}

// Selecting, clearing, filling and focusing from code never raise the click.
TEST_F(ListBoxTest, ChangesFromCodeAreSilent)
{
    list.setItemIndex(2);
    list.setItemIndex(-1);
    EXPECT_EQ(list.itemIndex(), -1);
    list.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
    QCoreApplication::sendPostedEvents(); // whatever the focus set off
    EXPECT_EQ(list.itemIndex(), -1);      // focus alone selects nothing
    list.clear();
    list.addItems({"a.mp3"});
    list.setItemIndex(0);
    list.setItemIndex(5);
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(spy.count(), 0);
}

// An entry keeps its name's bytes and shows them decoded; a name that is not UTF-8 still
// comes back exactly.
TEST_F(ListBoxTest, EntriesKeepTheirBytes)
{
    list.clear();
    list.addItems({"caf\xc3\xa9.mp3", "bad\xff.mp3", "a&b.mp3"});
    EXPECT_EQ(list.itemText(0), QStringLiteral("café.mp3"));
    EXPECT_EQ(list.itemName(1), QByteArray("bad\xff.mp3"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("a&b.mp3")); // shown unchanged: no mnemonic in the list
}

// Reading an entry that does not exist raises the list's error with the index.
TEST_F(ListBoxTest, IndexOutOfBounds)
{
    EXPECT_EQ(listError([&] { list.itemText(-1); }), QStringLiteral("List index out of bounds (-1)"));
    EXPECT_EQ(listError([&] { list.itemName(3); }), QStringLiteral("List index out of bounds (3)"));
}

// A list out of space keeps the entries that fit and raises "Unable to insert a line".
TEST_F(ListBoxTest, OutOfSpace)
{
    list.clear();
    list.setCapacity(2);
    EXPECT_EQ(listError([&] {
                  list.addItems({"a.mp3", "b.mp3", "c.mp3"}); // one more than the capacity
              }),
              QStringLiteral("Unable to insert a line"));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemName(1), QByteArray("b.mp3"));
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(listError([&] { list.addItem("d.mp3"); }), QStringLiteral("Unable to insert a line"));
    EXPECT_EQ(list.count(), 2);
}
