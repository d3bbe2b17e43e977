// The folder tree: what it shows, when it reads, which changes raise selectionChanged(),
// renaming on disk, and its context menu.

#include "platform/widgets/FolderTree.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using platform::FolderTree;

namespace {

class FolderTreeTest : public testing_support::AppTest {
protected:
    FolderTreeTest()
    {
        base = dir.path();
        desktop = base + "/Desktop";
        home = base + "/home";
        for (const char *folder : {"", "/b", "/A", "/A/inner", "/a10", "/a2", "/.hidden", "/bad\xff"})
            mkdir(desktop + folder, 0755);
        mkdir(home, 0755);
        QFile(QFile::decodeName(desktop + "/file.mp3")).open(QIODevice::WriteOnly);
        EXPECT_EQ(symlink("A", desktop + "/link"), 0);
        EXPECT_EQ(symlink("nowhere", desktop + "/dangling"), 0);
    }

    // The tree as the menu window builds it, with its first read done.
    FolderTree &tree()
    {
        if (!m_tree) {
            m_tree = std::make_unique<FolderTree>(nullptr, platform::FolderRoots{desktop, home});
            m_tree->resize(300, 400);
            m_tree->setOpener([this](const QByteArray &path) { opened << path; });
            spy = std::make_unique<QSignalSpy>(m_tree.get(), &FolderTree::selectionChanged);
            waitForReads();
        }
        return *m_tree;
    }
    void waitForReads()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_tree->folders()->reading(); }, 10000));
    }

    QModelIndex root() { return tree().folders()->rootIndex(); }
    QModelIndex child(const QModelIndex &parent, const QByteArray &name)
    {
        return tree().folders()->child(parent, name);
    }
    QStringList shownChildren(const QModelIndex &parent)
    {
        QStringList names;
        for (int row = 0; row < tree().model()->rowCount(parent); ++row)
            names << tree().model()->index(row, 0, parent).data().toString();
        return names;
    }
    void expandAndRead(const QModelIndex &index)
    {
        tree().expand(index);
        waitForReads();
    }

    testing_support::TempFolder dir;
    QByteArray base, desktop, home;
    std::unique_ptr<QSignalSpy> spy;
    QByteArrayList opened;

private:
    std::unique_ptr<FolderTree> m_tree;
};

} // namespace

// At start the desktop is the one shown root, expanded: "Home" and "Computer", then the
// desktop's folders in a file manager's order. No files, no hidden folders, no dangling
// links; a link to a folder is a folder. Nothing is selected until the root is selected.
TEST_F(FolderTreeTest, ShowsTheDesktopsFolders)
{
    EXPECT_EQ(tree().model()->rowCount(), 1);
    EXPECT_EQ(root().data().toString(), QStringLiteral("Desktop"));
    EXPECT_TRUE(tree().isExpanded(root()));
    EXPECT_EQ(shownChildren(root()),
              (QStringList{"Home", "Computer", "A", "a2", "a10", "b", QStringLiteral("bad\uFFFD"), "link"}));
    EXPECT_EQ(tree().folders()->path(child(root(), "bad\xff")), desktop + "/bad\xff");
    EXPECT_EQ(tree().folders()->path(child(root(), "Home")), home);
    EXPECT_EQ(tree().indentation(), 19);
    EXPECT_EQ(tree().selectedPath(), QByteArray());
    EXPECT_EQ(spy->count(), 0);
}

// Selecting the root raises the change once; so does every later change of the selected
// node by code, mouse or keyboard. Expanding and collapsing raise nothing. "Computer", a
// virtual folder, gives its display name as its path.
TEST_F(FolderTreeTest, SelectionChanges)
{
    tree().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree()));
    tree().selectRoot();
    EXPECT_EQ(spy->count(), 1);
    EXPECT_EQ(tree().selectedPath(), desktop);

    expandAndRead(child(root(), "A"));
    tree().collapse(child(root(), "A"));
    EXPECT_EQ(spy->count(), 1);

    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, tree().visualRect(child(root(), "a2")).center());
    EXPECT_EQ(spy->count(), 2);
    EXPECT_EQ(tree().selectedPath(), desktop + "/a2");

    QTest::keyClick(tree().viewport(), Qt::Key_Down);
    EXPECT_EQ(spy->count(), 3);
    EXPECT_EQ(tree().selectedPath(), desktop + "/a10");

    tree().setCurrentIndex(child(root(), "Computer"));
    EXPECT_EQ(tree().selectedPath(), QByteArray("Computer"));
    EXPECT_EQ(spy->count(), 4);
}

// A middle click, single or double, neither selects nor expands.
TEST_F(FolderTreeTest, MiddleClickChangesNothing)
{
    tree().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree()));
    tree().selectRoot();
    const QModelIndex a = child(root(), "A");
    QTest::mouseClick(tree().viewport(), Qt::MiddleButton, {}, tree().visualRect(a).center());
    QTest::mouseDClick(tree().viewport(), Qt::MiddleButton, {}, tree().visualRect(a).center());
    EXPECT_EQ(tree().currentIndex(), root());
    EXPECT_FALSE(tree().isExpanded(a));
    EXPECT_EQ(spy->count(), 1);
}

// Collapsing a node that holds the selected folder selects the node, and the change is raised
// (the list then shows the folder the tree shows); collapsing any other node changes nothing.
TEST_F(FolderTreeTest, CollapsingAroundTheSelectionSelectsTheNode)
{
    tree().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree()));
    const QModelIndex a = child(root(), "A");
    expandAndRead(a);
    tree().setCurrentIndex(child(a, "inner"));
    const int changes = spy->count();
    expandAndRead(child(root(), "b"));
    tree().collapse(child(root(), "b"));
    EXPECT_EQ(spy->count(), changes);
    tree().collapse(a);
    EXPECT_EQ(tree().currentIndex(), a);
    EXPECT_EQ(tree().selectedPath(), desktop + "/A");
    EXPECT_EQ(spy->count(), changes + 1);
}

// Closing never waits for a read that does not come back (a dead network share): the model
// goes at once, and the reader, let go later, touches nothing of it.
TEST(FolderTreeModel, ClosingAbandonsAStuckRead)
{
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    const platform::SubFolderLister stuck = [release, returned](const QByteArray &, const std::atomic<bool> *) {
        while (!*release) // ignores the cancel, as a read in the kernel would
            QThread::msleep(1);
        *returned = true;
        return std::vector<QByteArray>{"late"};
    };
    // Should the model wait, the test would hang: the reader is let go after two seconds.
    std::atomic<bool> closed{false}, rescued{false};
    std::thread watchdog([&] {
        for (int ms = 0; ms < 2000 && !closed; ++ms)
            QThread::msleep(1);
        if (!closed) {
            rescued = true;
            *release = true;
        }
    });
    {
        platform::FolderTreeModel model({"/nowhere", "/nowhere-home"}, nullptr, stuck);
        model.fetchMore(model.rootIndex());
        EXPECT_TRUE(model.reading());
    }
    closed = true;
    watchdog.join();
    EXPECT_FALSE(rescued) << "closing waited for the read";
    *release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return returned->load(); }, 5000));
    // The reader's thread has ended once it let go of its copy of the lister (and so of
    // `returned`); a result it posted to the model that is gone must then come to nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return returned.use_count() == 2; }, 30000)); // here and in `stuck`
    QCoreApplication::sendPostedEvents();
}

// A folder's sub-folders are read when it is first expanded, and then never again: a folder
// made before the first expansion shows, one made after does not.
TEST_F(FolderTreeTest, ReadsOnFirstExpandAndKeepsWhatItRead)
{
    const QModelIndex a = child(root(), "A");
    mkdir(desktop + "/A/made-before", 0755);
    expandAndRead(a);
    EXPECT_EQ(shownChildren(a), (QStringList{"inner", "made-before"}));
    mkdir(desktop + "/A/made-after", 0755);
    mkdir(desktop + "/made-after", 0755);
    tree().collapse(a);
    expandAndRead(a);
    EXPECT_EQ(shownChildren(a), (QStringList{"inner", "made-before"}));
    EXPECT_FALSE(child(root(), "made-after").isValid());
}

// A folder that cannot be read, or has gone, shows no children and no error; its expand mark
// goes away.
TEST_F(FolderTreeTest, UnreadableFoldersHaveNoChildren)
{
    const QModelIndex b = child(root(), "b");
    const QModelIndex a10 = child(root(), "a10");
    mkdir(desktop + "/b/sub", 0755);
    chmod(desktop + "/b", 0);
    rmdir(desktop + "/a10");
    const bool root = geteuid() == 0; // root reads anything: read as "nobody" then
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    tree().expand(b);
    tree().expand(a10);
    waitForReads();
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    chmod(desktop + "/b", 0755);
    for (const QModelIndex &index : {b, a10}) {
        EXPECT_EQ(tree().model()->rowCount(index), 0);
        EXPECT_FALSE(tree().model()->hasChildren(index));
    }
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// "Computer" holds "/" first, then the mounted volumes.
TEST_F(FolderTreeTest, ComputerHoldsTheFileSystem)
{
    const QModelIndex computer = child(root(), "Computer");
    expandAndRead(computer);
    ASSERT_GE(tree().model()->rowCount(computer), 1);
    const QModelIndex first = tree().model()->index(0, 0, computer);
    EXPECT_EQ(first.data().toString(), QStringLiteral("/"));
    EXPECT_EQ(tree().folders()->path(first), QByteArray("/"));
    expandAndRead(first);
    EXPECT_TRUE(child(first, "tmp").isValid());
}

// Editing a folder's name in place renames it on disk. The selection, and so the listed
// folder, stays as it was: no change is raised.
TEST_F(FolderTreeTest, RenameInPlace)
{
    tree().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree()));
    const QModelIndex a = child(root(), "A");
    tree().setCurrentIndex(a);
    const int changes = spy->count();
    QTest::keyClick(tree().viewport(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Alpha"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.data().toString() == QStringLiteral("Alpha"); }));
    QCoreApplication::sendPostedEvents(); // any report of it

    EXPECT_TRUE(QFileInfo(QFile::decodeName(desktop + "/Alpha/inner")).isDir());
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(desktop + "/A")));
    EXPECT_EQ(a.data().toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(tree().selectedPath(), desktop + "/Alpha");
    EXPECT_EQ(spy->count(), changes);
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// A rename the file system refuses, or one that would move the folder, is reported as
// "Rename to %s failed" once, and the folder keeps its name; an emptied or unchanged name is
// no rename and no message. Only real folders can be renamed.
TEST_F(FolderTreeTest, RenameFailures)
{
    platform::FolderTreeModel &model = *tree().folders();
    const QModelIndex a2 = child(root(), "a2");
    EXPECT_FALSE(model.setData(a2, QStringLiteral("b"), Qt::EditRole)); // exists: never replaced
    EXPECT_FALSE(model.setData(a2, QStringLiteral("../escaped"), Qt::EditRole));
    EXPECT_FALSE(model.setData(a2, QString(), Qt::EditRole));
    EXPECT_FALSE(model.setData(a2, QStringLiteral("a2"), Qt::EditRole));
    // The reports come once the editor would have closed: posted, in order.
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.errors->messages.size() >= 2; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(services.errors->messages, (QStringList{"Rename to b failed.", "Rename to ../escaped failed."}));
    EXPECT_TRUE(QFileInfo(QFile::decodeName(desktop + "/a2")).isDir());
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(base + "/escaped")));
    EXPECT_EQ(a2.data().toString(), QStringLiteral("a2"));

    for (const QModelIndex &fixed : {root(), child(root(), "Home"), child(root(), "Computer")})
        EXPECT_FALSE(model.flags(fixed) & Qt::ItemIsEditable) << fixed.data().toString().toStdString();
}

// A right click leaves the selection alone. The menu opens the folder under the mouse in
// the file manager and renames it; a virtual folder cannot be opened, a fixed one not
// renamed.
TEST_F(FolderTreeTest, ContextMenu)
{
    tree().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree()));
    tree().selectRoot();
    const QModelIndex b = child(root(), "b");
    QTest::mousePress(tree().viewport(), Qt::RightButton, {}, tree().visualRect(b).center());
    QTest::mouseRelease(tree().viewport(), Qt::RightButton, {}, tree().visualRect(b).center());
    EXPECT_EQ(tree().currentIndex(), root());
    EXPECT_EQ(spy->count(), 1);

    const auto enabledActions = [&](const QModelIndex &index) {
        QStringList texts;
        const auto menu = tree().contextMenuFor(index);
        for (QAction *action : menu->actions())
            if (action->isEnabled())
                texts << action->text();
        return texts;
    };
    EXPECT_EQ(enabledActions(b), (QStringList{"Open", "Rename"}));
    EXPECT_EQ(enabledActions(root()), QStringList{"Open"});
    EXPECT_EQ(enabledActions(child(root(), "Computer")), QStringList());

    tree().contextMenuFor(b)->actions().front()->trigger();
    EXPECT_EQ(opened, QByteArrayList{desktop + "/b"});
    EXPECT_EQ(tree().currentIndex(), root());
}

// A folder of thousands of folders is read off the window's thread: expanding returns at
// once, and the folders arrive in order afterwards.
TEST_F(FolderTreeTest, HugeFolderIsReadInTheBackground)
{
    const QByteArray big = desktop + "/b";
    for (int i = 0; i < 2000; ++i)
        mkdir(big + "/f" + QByteArray::number(i), 0755);
    const QModelIndex b = child(root(), "b");
    tree().expand(b);
    EXPECT_TRUE(tree().folders()->reading());
    waitForReads();
    ASSERT_EQ(tree().model()->rowCount(b), 2000);
    EXPECT_EQ(tree().model()->index(0, 0, b).data().toString(), QStringLiteral("f0"));
    EXPECT_EQ(tree().model()->index(10, 0, b).data().toString(), QStringLiteral("f10"));
    EXPECT_EQ(tree().model()->index(1999, 0, b).data().toString(), QStringLiteral("f1999"));
}

namespace {

// A file-system call that does not answer until let go, as on a share whose server stopped.
class Stall {
public:
    ~Stall() { release(); }
    void release() { *m_released = true; }
    // Waits until let go, then answers what answer() gives.
    template <typename R>
    std::function<R()> until(std::function<R()> answer) const
    {
        return [released = m_released, answer] {
            while (!*released)
                QThread::msleep(1);
            return answer();
        };
    }

private:
    std::shared_ptr<std::atomic<bool>> m_released = std::make_shared<std::atomic<bool>>(false);
};

} // namespace

// A desktop folder found in time roots the tree at once; nothing is selected until the
// root is.
TEST_F(FolderTreeTest, DesktopFoundInTime)
{
    const std::unique_ptr<FolderTree> found(
        platform::makeDesktopTree(nullptr, QByteArray(), [this] { return desktop; }));
    EXPECT_TRUE(found->folders()->desktopKnown());
    EXPECT_EQ(found->folders()->path(found->folders()->rootIndex()), desktop);
    EXPECT_EQ(found->selectedPath(), QByteArray());
    found->selectRoot();
    EXPECT_EQ(found->selectedPath(), desktop);
}

// A desktop folder that does not answer in time: the tree starts with "Home" and "Computer"
// under a root that cannot be selected, and nothing selected. When the folder answers, the
// tree is rooted there and its folders read; the root is selected only if the user selected
// nothing meanwhile.
TEST_F(FolderTreeTest, DesktopFolderThatAnswersLate)
{
    for (const bool userChoseHome : {false, true}) {
        SCOPED_TRACE(userChoseHome ? "the user chose Home meanwhile" : "nothing selected meanwhile");
        Stall stall;
        const std::unique_ptr<FolderTree> late(
            platform::makeDesktopTree(nullptr, QByteArray(), stall.until<QByteArray>([this] { return desktop; })));
        QSignalSpy changes(late.get(), &FolderTree::selectionChanged);
        platform::FolderTreeModel &model = *late->folders();
        const QModelIndex top = model.rootIndex();
        EXPECT_FALSE(model.desktopKnown());
        EXPECT_EQ(model.flags(top), Qt::NoItemFlags);
        EXPECT_EQ(model.rowCount(top), 2); // "Home" and "Computer"
        const std::unique_ptr<QMenu> menu = late->contextMenuFor(top);
        for (QAction *action : menu->actions())
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        late->selectRoot();
        EXPECT_EQ(late->selectedPath(), QByteArray());
        if (userChoseHome)
            late->setCurrentIndex(model.child(top, "Home"));
        const int before = changes.count();

        stall.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.desktopKnown() && !model.reading(); }, 5000));
        EXPECT_EQ(model.path(top), desktop);
        EXPECT_TRUE(model.child(top, "A").isValid());
        EXPECT_TRUE(model.flags(top) & Qt::ItemIsSelectable);
        EXPECT_EQ(late->selectedPath(), userChoseHome ? platform::homeFolder() : desktop);
        EXPECT_EQ(changes.count(), before + (userChoseHome ? 0 : 1));
    }
}

// A rename that does not answer in time says so (not as a failure) and the folder keeps its
// name meanwhile, not to be renamed again; when the file system answers, the node shows the
// name on disk: the new one if the rename happened, the old one if it failed. The selection,
// and so the listed folder, stays.
TEST_F(FolderTreeTest, RenameThatAnswersLate)
{
    for (const bool happens : {true, false}) {
        SCOPED_TRACE(happens ? "the rename happens" : "the rename fails");
        services.errors->messages.clear();
        platform::FolderTreeModel &model = *tree().folders();
        const QByteArray oldName = happens ? "a2" : "a10";
        const QString newName = happens ? QStringLiteral("renamed") : QStringLiteral("never");
        const QModelIndex folder = child(root(), oldName);
        tree().setCurrentIndex(folder);
        const int changes = spy->count();
        Stall stall;
        model.setRenamer([&stall](const QByteArray &from, const QByteArray &to) {
            return stall.until<bool>([from, to] { return std::rename(from.constData(), to.constData()) == 0; })();
        });
        if (!happens)
            rmdir(desktop + "/a10"); // gone meanwhile: the rename fails

        EXPECT_FALSE(model.setData(folder, newName, Qt::EditRole));
        QTest::qWait(1);
        ASSERT_EQ(services.errors->messages.size(), 1);
        EXPECT_TRUE(services.errors->messages.front().contains(QStringLiteral("does not answer")));
        EXPECT_TRUE(services.errors->messages.front().contains(QStringLiteral("may still happen")));
        EXPECT_FALSE(services.errors->messages.front().contains(QStringLiteral("failed")));
        EXPECT_EQ(folder.data().toString(), QString::fromLatin1(oldName));
        EXPECT_FALSE(model.flags(folder) & Qt::ItemIsEditable);

        QSignalSpy answered(&model, &platform::FolderTreeModel::dataChanged);
        stall.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() > 0; }, 5000));
        EXPECT_EQ(folder.data().toString(), happens ? newName : QString::fromLatin1(oldName));
        EXPECT_EQ(QFileInfo(QFile::decodeName(desktop) + '/' + newName).isDir(), happens);
        EXPECT_TRUE(model.flags(folder) & Qt::ItemIsEditable);
        EXPECT_EQ(model.path(tree().currentIndex()), desktop + (happens ? "/renamed" : "/a10"));
        EXPECT_EQ(spy->count(), changes);
        EXPECT_EQ(services.errors->messages.size(), 1);
    }
}
