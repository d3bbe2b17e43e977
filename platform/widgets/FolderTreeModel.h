#pragma once
// The folder tree's model: one root node for the desktop folder, holding "Home" (the home
// folder), "Computer" (a virtual folder holding "/" and the mounted volumes) and the
// desktop's sub-folders. A node's sub-folders are read the first time it is expanded, on a
// worker thread, so a huge or slow folder never holds up the window; what was read stays
// until the program ends (no automatic refresh). Nothing waits for a read: one stuck on a
// dead network share is abandoned when the model goes, and the program ends all the same.

#include <QAbstractItemModel>
#include <QFileIconProvider>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct FolderRoots {
    QByteArray desktop;
    QByteArray home;
};

// Reads a folder's sub-folders (listSubFolders, or a test's stand-in); runs on a worker.
using SubFolderLister = std::function<std::vector<QByteArray>(const QByteArray &path, const std::atomic<bool> *cancel)>;

class FolderTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    FolderTreeModel(const FolderRoots &roots, QObject *parent, SubFolderLister lister = {});
    ~FolderTreeModel() override;

    QModelIndex rootIndex() const;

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
    // Renaming renames the folder on disk; a refusal is reported as "Rename to %s failed"
    // once control is back in the event loop (the editor is still closing here).
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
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
    QIcon iconOf(const Node *node) const;

    // What the model's readers share with it, and keep after it is gone.
    struct ReaderLink;

    std::unique_ptr<Node> m_top; // holds the desktop node; the view's invisible root
    QFileIconProvider m_icons;
    SubFolderLister m_lister;
    std::shared_ptr<ReaderLink> m_link;
    int m_pendingReads = 0;
};

} // namespace platform
