#pragma once
// The folder tree's model: one root node for the desktop folder, holding "Home" (the home
// folder), "Computer" (a virtual folder holding "/" and the mounted volumes) and the
// desktop's sub-folders. A node's sub-folders are read the first time it is expanded, on a
// worker thread, so a huge or slow folder never holds up the window; what was read stays
// until the program ends (no automatic refresh). Nothing waits for a read: one stuck on a
// dead network share is abandoned when the model goes, and the program ends all the same.
// The desktop folder may not be known yet when the model is made (finding it touches a share
// that may not answer): the root is then shown disabled, without its own folders, until
// setDesktopFolder() names it.

#include <QAbstractItemModel>
#include <QFileIconProvider>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct FolderRoots {
    QByteArray desktop; // empty: not known yet
    QByteArray home;
};

// Reads a folder's sub-folders (listSubFolders, or a test's stand-in); runs on a worker.
using SubFolderLister = std::function<std::vector<QByteArray>(const QByteArray &path, const std::atomic<bool> *cancel)>;
// Renames a folder without replacing an existing one; true when it did. Runs on a worker.
using FolderRenamer = std::function<bool(const QByteArray &from, const QByteArray &to)>;

class FolderTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    FolderTreeModel(const FolderRoots &roots, QObject *parent, SubFolderLister lister = {});
    ~FolderTreeModel() override;

    QModelIndex rootIndex() const;

    // Names the root's folder once it is known: the root becomes selectable, and its folders
    // are read when it is expanded (or at once when fetchMore() is asked). Only the first call
    // on a model made without a desktop folder counts.
    void setDesktopFolder(const QByteArray &path);
    bool desktopKnown() const;

    // The file-system path of a node; for the virtual "Computer" its display name; empty for
    // no node.
    QByteArray path(const QModelIndex &index) const;
    bool isVirtual(const QModelIndex &index) const;
    bool canRename(const QModelIndex &index) const;
    // The child of parent shown as name (bytes of a folder's name, or a display name).
    QModelIndex child(const QModelIndex &parent, const QByteArray &name) const;
    // True while some node's sub-folders are still being read.
    bool reading() const { return m_pendingReads > 0; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Renaming renames the folder on disk, waiting for the file system kFileSystemWait at
    // most. A refusal is reported as "Rename to %s failed"; a rename that does not answer in
    // time is reported as one that may still happen, the node keeps its old name and cannot be
    // renamed again until the answer comes, and then shows the name on disk. Reports come
    // once control is back in the event loop (the editor is still closing here).
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // What renames on disk; by default renameat2 without replacing.
    void setRenamer(FolderRenamer renamer) { m_renamer = std::move(renamer); }
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // A node's sub-folders have been read and shown.
    void childrenRead(const QModelIndex &parent);

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const Node *node) const;
    QByteArray nodePath(const Node *node) const;
    void addChildren(Node *node, const std::vector<QByteArray> &names);
    void finishRename(Node *node, bool renamed, const QByteArray &name, const QString &shown);
    QIcon iconOf(const Node *node) const;

    // What the model's readers share with it, and keep after it is gone.
    struct ReaderLink;

    std::unique_ptr<Node> m_top; // holds the desktop node; the view's invisible root
    QFileIconProvider m_icons;
    SubFolderLister m_lister;
    FolderRenamer m_renamer;
    std::shared_ptr<ReaderLink> m_link;
    int m_pendingReads = 0;
};

} // namespace platform
