#pragma once
// The folder tree beside the play list: the desktop folder as its shown root, expanded when
// the tree is built, folders only (hidden ones left out), read lazily and sorted as a file
// manager sorts them. Names can be edited in place (F2, or a click on the selected name),
// which renames the folder on disk. A right click opens a menu for the folder under the
// mouse ("Open" in the desktop's file manager, "Rename") without changing the selection; a
// middle click does nothing. Collapsing a node that holds the selected folder selects the
// node.

#include "platform/core/FolderListing.h"
#include "platform/widgets/FolderTreeModel.h"

#include <QTreeView>
#include <functional>
#include <memory>

class QMenu;

namespace platform {

class FolderTree : public QTreeView {
    Q_OBJECT
public:
    FolderTree(QWidget *parent, const FolderRoots &roots);

    // Selects the root node, as the tree does once when it is first built: raises
    // selectionChanged() once. Does nothing while the desktop folder is not known.
    void selectRoot();

    // Roots a tree made without its desktop folder there once it is known: its folders are
    // read, and it is selected (raising selectionChanged()) only if nothing is selected yet,
    // so a folder the user chose meanwhile stays chosen.
    void rootAt(const QByteArray &desktopFolder);

    // The selected folder's path (file-system bytes); a virtual folder's display name;
    // empty with none selected.
    QByteArray selectedPath() const;

    FolderTreeModel *folders() const { return m_model; }

    // What "Open" does with a folder's path; by default the desktop's file manager opens it.
    void setOpener(std::function<void(const QByteArray &)> opener) { m_opener = std::move(opener); }
    // The context menu of a node, as a right click on it shows it.
    std::unique_ptr<QMenu> contextMenuFor(const QModelIndex &index);

signals:
    // The selected node changed, by the user or when the root is first selected; never on
    // expanding or renaming, and on collapsing only when that moved the selection up.
    void selectionChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void selectCollapsedAncestor(const QModelIndex &collapsed);

    FolderTreeModel *m_model;
    std::function<void(const QByteArray &)> m_opener;
};

// The tree shown at desktopFolder, nothing selected; an empty one stands for the user's
// desktop folder as findDesktop gives it. Finding that touches the file system (the user's
// folder settings, the folder itself), which may be a share that does not answer: it is
// waited for kFileSystemWait at most. When later, the tree starts without its desktop and
// nothing selected, and is rooted there (FolderTree::rootAt) once findDesktop answers.
FolderTree *makeDesktopTree(QWidget *parent, const QByteArray &desktopFolder,
                            std::function<QByteArray()> findDesktop = standardDesktopFolder);

// Opens a folder in the desktop's file manager; the path's bytes go through as they are.
void openInFileManager(const QByteArray &path);

} // namespace platform
