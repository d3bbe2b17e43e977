/*
 * A tree view that hides its header row on construction.
 */
#include "platform/FolderTree.h"

namespace platform {

FolderTree::FolderTree(QWidget *parent) : QTreeView(parent) { setHeaderHidden(true); }

} // namespace platform
