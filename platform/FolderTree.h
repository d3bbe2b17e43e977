#pragma once
// The folder tree beside the play list.

#include <QTreeView>

namespace platform {

class FolderTree : public QTreeView {
    Q_OBJECT
public:
    explicit FolderTree(QWidget *parent);

    // Path of the selected folder (empty with none selected).
    QByteArray selectedPath() const { return {}; }

signals:
    // The selected node changed, by the user or when the root is first selected.
    void selectionChanged();
};

} // namespace platform
