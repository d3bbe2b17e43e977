#include "platform/widgets/FolderTree.h"

#include "platform/core/BoundedCall.h"
#include "platform/core/FolderListing.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>

namespace platform {

FolderTree *makeDesktopTree(QWidget *parent, const QByteArray &desktopFolder, std::function<QByteArray()> findDesktop)
{
    if (!desktopFolder.isEmpty())
        return new FolderTree(parent, {desktopFolder, homeFolder()});
    // The late answer needs the tree, which is made once the answer is known to be late.
    auto tree = std::make_shared<QPointer<FolderTree>>();
    const std::optional<QByteArray> found =
        callWithin<QByteArray>(kFileSystemWait, std::move(findDesktop), [tree](QByteArray path) {
            if (*tree)
                (*tree)->rootAt(path);
        });
    *tree = new FolderTree(parent, {found.value_or(QByteArray()), homeFolder()});
    return *tree;
}

void openInFileManager(const QByteArray &path)
{
    // Percent-encoding the bytes keeps a name that is not UTF-8 intact on its way.
    QDesktopServices::openUrl(QUrl::fromEncoded("file://" + path.toPercentEncoding("/")));
}

FolderTree::FolderTree(QWidget *parent, const FolderRoots &roots)
    : QTreeView(parent), m_model(new FolderTreeModel(roots, this)), m_opener(openInFileManager)
{
    setHeaderHidden(true);
    setModel(m_model);
    setIndentation(19);
    setRootIsDecorated(false); // the root node itself is shown, without a mark
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true); // a folder of many thousand folders lays out at once
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { emit selectionChanged(); });
    // The view fetches on expanding only once it is laid out; a node expanded before (the
    // root, as the tree is built) must be read all the same.
    connect(this, &QTreeView::expanded, m_model, &FolderTreeModel::fetchMore);
    connect(this, &QTreeView::collapsed, this, &FolderTree::selectCollapsedAncestor);
    expand(m_model->rootIndex());
}

void FolderTree::selectRoot()
{
    if (m_model->desktopKnown())
        setCurrentIndex(m_model->rootIndex());
}

void FolderTree::rootAt(const QByteArray &desktopFolder)
{
    if (m_model->desktopKnown())
        return;
    m_model->setDesktopFolder(desktopFolder);
    if (isExpanded(m_model->rootIndex()))
        m_model->fetchMore(m_model->rootIndex());
    if (!currentIndex().isValid())
        selectRoot();
}

QByteArray FolderTree::selectedPath() const
{
    return currentIndex().isValid() ? m_model->path(currentIndex()) : QByteArray();
}

std::unique_ptr<QMenu> FolderTree::contextMenuFor(const QModelIndex &index)
{
    auto menu = std::make_unique<QMenu>(this);
    const QPersistentModelIndex target(index);
    QAction *open = menu->addAction(QStringLiteral("Open"), this, [this, target] {
        if (target.isValid())
            m_opener(m_model->path(target));
    });
    // A root whose folder is not known yet has nothing to open.
    open->setEnabled(index.isValid() && !m_model->isVirtual(index) && !m_model->path(index).isEmpty());
    QAction *rename = menu->addAction(QStringLiteral("Rename"), this, [this, target] {
        if (target.isValid())
            edit(target);
    });
    rename->setEnabled(m_model->canRename(index));
    return menu;
}

// Only the left button selects or expands: a right click is for the context menu alone, and a
// middle click does nothing (Qt's tree would select, or on a double click expand, with any).
void FolderTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void FolderTree::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void FolderTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void FolderTree::selectCollapsedAncestor(const QModelIndex &collapsed)
{
    // A selected folder hidden inside a collapsed node would leave the list showing a folder
    // the tree no longer shows; the collapsed node takes the selection, so that the list
    // always shows the folder the tree marks.
    for (QModelIndex i = currentIndex().parent(); i.isValid(); i = i.parent()) {
        if (i == collapsed) {
            setCurrentIndex(collapsed);
            return;
        }
    }
}

void FolderTree::contextMenuEvent(QContextMenuEvent *event)
{
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = byKey ? currentIndex() : indexAt(event->pos());
    if (!index.isValid())
        return;
    const QPoint at = byKey ? viewport()->mapToGlobal(visualRect(index).center()) : event->globalPos();
    contextMenuFor(index)->exec(at);
}

} // namespace platform
