#include "platform/widgets/FolderTreeModel.h"

#include "platform/core/BoundedCall.h"
#include "platform/core/Error.h"
#include "platform/core/FolderListing.h"
#include "platform/core/Guard.h"

#include <QFile>
#include <QPointer>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace platform {

struct FolderTreeModel::Node {
    enum class Kind { Top, Desktop, Home, Computer, Volume, Folder };
    enum class Load { Unread, Reading, Read };

    Node(Kind kind, Node *parent, QByteArray name, QString shown)
        : kind(kind), parent(parent), name(std::move(name)), shown(std::move(shown))
    {
    }

    Kind kind;
    Node *parent;
    int row = 0;
    // A folder's own name; for the desktop, home and volumes their full path.
    QByteArray name;
    QString shown;
    Load load = Load::Unread;
    bool renaming = false; // a rename that did not answer in time is still under way
    std::vector<std::unique_ptr<Node>> children;

    Node *add(Kind k, QByteArray n, QString s)
    {
        children.push_back(std::make_unique<Node>(k, this, std::move(n), std::move(s)));
        children.back()->row = int(children.size()) - 1;
        return children.back().get();
    }
};

namespace {

QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString volumeName(const QByteArray &path)
{
    return path == "/" ? QStringLiteral("/") : QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
}

// Renames without replacing: an existing folder of the new name is never overwritten.
bool renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: check first (a narrow race, as a shell has).
    struct stat info;
    if (lstat(to.constData(), &info) == 0)
        return false;
    return std::rename(from.constData(), to.constData()) == 0;
}

} // namespace

// A reader posts its result only while the model is there, under the lock, so the model's
// destructor never waits for more than a post; the posted call dies with the model.
struct FolderTreeModel::ReaderLink {
    std::mutex lock;
    FolderTreeModel *model = nullptr;
    std::atomic<bool> closing{false};
};

FolderTreeModel::FolderTreeModel(const FolderRoots &roots, QObject *parent, SubFolderLister lister)
    : QAbstractItemModel(parent),
      m_top(std::make_unique<Node>(Node::Kind::Top, nullptr, QByteArray(), QString())),
      m_lister(lister ? std::move(lister) : SubFolderLister(listSubFolders)),
      m_renamer(renameNoReplace),
      m_link(std::make_shared<ReaderLink>())
{
    m_link->model = this;
    Node *desktop = m_top->add(Node::Kind::Desktop, withoutTrailingSlash(roots.desktop), QStringLiteral("Desktop"));
    m_top->load = Node::Load::Read;
    // The way to the rest of the file system, ahead of the desktop's own folders as a
    // desktop shows its special items first.
    desktop->add(Node::Kind::Home, withoutTrailingSlash(roots.home), QStringLiteral("Home"));
    desktop->add(Node::Kind::Computer, QByteArray(), QStringLiteral("Computer"));
}

FolderTreeModel::~FolderTreeModel()
{
    // Readers still running are told to stop and left to finish on their own: one stuck in a
    // read of a dead mount must not hold up the end of the program.
    m_link->closing = true;
    std::lock_guard<std::mutex> hold(m_link->lock);
    m_link->model = nullptr;
}

FolderTreeModel::Node *FolderTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_top.get();
}

QModelIndex FolderTreeModel::indexOf(const Node *node) const
{
    if (!node || node == m_top.get())
        return {};
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

QModelIndex FolderTreeModel::rootIndex() const { return indexOf(m_top->children.front().get()); }

bool FolderTreeModel::desktopKnown() const { return !m_top->children.front()->name.isEmpty(); }

void FolderTreeModel::setDesktopFolder(const QByteArray &path)
{
    if (desktopKnown() || path.isEmpty())
        return;
    m_top->children.front()->name = withoutTrailingSlash(path);
    emit dataChanged(rootIndex(), rootIndex()); // now enabled
}

QByteArray FolderTreeModel::nodePath(const Node *node) const
{
    switch (node->kind) {
    case Node::Kind::Top:
        return {};
    case Node::Kind::Computer:
        return node->shown.toUtf8();
    case Node::Kind::Folder:
        return joinPath(nodePath(node->parent), node->name);
    default:
        return node->name;
    }
}

QByteArray FolderTreeModel::path(const QModelIndex &index) const
{
    return index.isValid() ? nodePath(nodeOf(index)) : QByteArray();
}

bool FolderTreeModel::isVirtual(const QModelIndex &index) const
{
    return index.isValid() && nodeOf(index)->kind == Node::Kind::Computer;
}

bool FolderTreeModel::canRename(const QModelIndex &index) const
{
    return index.isValid() && nodeOf(index)->kind == Node::Kind::Folder && !nodeOf(index)->renaming;
}

QModelIndex FolderTreeModel::child(const QModelIndex &parent, const QByteArray &name) const
{
    for (const auto &c : nodeOf(parent)->children)
        if (c->kind == Node::Kind::Folder ? c->name == name : c->shown.toUtf8() == name)
            return indexOf(c.get());
    return {};
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *p = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex &index) const
{
    return index.isValid() ? indexOf(nodeOf(index)->parent) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex &parent) const
{
    return parent.column() > 0 ? 0 : int(nodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex &) const { return 1; }

QIcon FolderTreeModel::iconOf(const Node *node) const
{
    switch (node->kind) {
    case Node::Kind::Desktop:
        return QIcon::fromTheme(QStringLiteral("user-desktop"), m_icons.icon(QAbstractFileIconProvider::Desktop));
    case Node::Kind::Home:
        return QIcon::fromTheme(QStringLiteral("user-home"), m_icons.icon(QAbstractFileIconProvider::Folder));
    case Node::Kind::Computer:
        return m_icons.icon(QAbstractFileIconProvider::Computer);
    case Node::Kind::Volume:
        return m_icons.icon(QAbstractFileIconProvider::Drive);
    default:
        return m_icons.icon(QAbstractFileIconProvider::Folder);
    }
}

QVariant FolderTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->shown;
    case Qt::DecorationRole:
        return iconOf(node);
    default:
        return {};
    }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (nodeOf(index)->kind == Node::Kind::Desktop && !desktopKnown())
        return Qt::NoItemFlags; // nothing to list or open yet
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (canRename(index))
        f |= Qt::ItemIsEditable;
    return f;
}

bool FolderTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !canRename(index))
        return false;
    Node *node = nodeOf(index);
    const QString newName = value.toString();
    // An emptied or unchanged name keeps the old one, without a message.
    if (newName.isEmpty() || newName == node->shown)
        return false;
    const QByteArray newBytes = QFile::encodeName(newName);
    // A "/" would move the folder elsewhere rather than rename it.
    const bool valid = !newBytes.contains('/') && newBytes != "." && newBytes != "..";
    const QByteArray from = nodePath(node), to = joinPath(nodePath(node->parent), newBytes);
    std::optional<bool> renamed = false;
    if (valid) {
        node->renaming = true;
        // Nodes live as long as the model: a late answer finds the node while the model is there.
        renamed = callWithin<bool>(
            kFileSystemWait, [renamer = m_renamer, from, to] { return renamer(from, to); },
            [model = QPointer<FolderTreeModel>(this), node, newBytes, newName](bool late) {
                if (model)
                    model->finishRename(node, late, newBytes, newName);
            });
    }
    guardedDeferred([&] {
        if (!renamed)
            throw Error(QStringLiteral("The folder %1 does not answer. The rename to %2 may still happen")
                            .arg(QFile::decodeName(from), newName));
        if (!*renamed)
            throw Error(QStringLiteral("Rename to %1 failed").arg(newName));
    });
    if (!renamed)
        return false;
    finishRename(node, *renamed, newBytes, newName);
    return *renamed;
}

void FolderTreeModel::finishRename(Node *node, bool renamed, const QByteArray &name, const QString &shown)
{
    node->renaming = false;
    if (renamed) {
        node->name = name;
        node->shown = shown;
    }
    const QModelIndex index = indexOf(node);
    emit dataChanged(index, index); // the name, and that it can be renamed again
}

bool FolderTreeModel::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    // Not read yet: offer to expand; reading tells whether there is anything.
    return node->load != Node::Load::Read || !node->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex &parent) const
{
    return parent.isValid() && nodeOf(parent)->load == Node::Load::Unread
           && !(nodeOf(parent)->kind == Node::Kind::Desktop && !desktopKnown());
}

void FolderTreeModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    Node *node = nodeOf(parent);
    node->load = Node::Load::Reading;
    ++m_pendingReads;
    const bool computer = node->kind == Node::Kind::Computer;
    const QByteArray path = nodePath(node);
    std::thread([link = m_link, lister = m_lister, node, computer, path] {
        std::vector<QByteArray> names = computer ? mountedVolumes() : lister(path, &link->closing);
        if (computer)
            names.insert(names.begin(), QByteArrayLiteral("/"));
        // Nodes live as long as the model; the call runs on the model's thread, and only
        // if the model is still there when the event is handled.
        std::lock_guard<std::mutex> hold(link->lock);
        if (FolderTreeModel *model = link->model)
            QMetaObject::invokeMethod(
                model, [model, node, names = std::move(names)] { model->addChildren(node, names); },
                Qt::QueuedConnection);
    }).detach();
}

void FolderTreeModel::addChildren(Node *node, const std::vector<QByteArray> &names)
{
    --m_pendingReads;
    node->load = Node::Load::Read;
    const QModelIndex parent = indexOf(node);
    if (names.empty()) {
        // Nothing to insert, but the view must drop the expand mark it showed.
        emit layoutAboutToBeChanged({QPersistentModelIndex(parent)});
        emit layoutChanged({QPersistentModelIndex(parent)});
    } else {
        const int first = int(node->children.size());
        beginInsertRows(parent, first, first + int(names.size()) - 1);
        const bool volumes = node->kind == Node::Kind::Computer;
        for (const QByteArray &name : names) {
            if (volumes)
                node->add(Node::Kind::Volume, name, volumeName(name));
            else
                node->add(Node::Kind::Folder, name, QFile::decodeName(name));
        }
        endInsertRows();
    }
    emit childrenRead(parent);
}

} // namespace platform
