#pragma once
// The play list control: entries in the order added, one selected index (-1 for none).
// Each entry keeps its file name's bytes (a name need not be valid UTF-8) and shows them
// decoded, unchanged otherwise.
//
// Only the left button and the keyboard select; right and middle clicks change nothing.
// userClicked() comes only from the user: a left press on an entry (the selected one too, so
// that the entry selected at start can be played with a click) or a key that moves the
// selection. Selecting from code, focusing the list or clearing it never raises it.

#include <QAbstractListModel>
#include <QListView>
#include <climits>
#include <vector>

namespace platform {

class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent);

    int count() const;
    int itemIndex() const;
    // An index out of range selects nothing.
    void setItemIndex(int index);

    // The shown text and the file-name bytes of entry index; both raise an Error
    // "List index out of bounds (%d)".
    QString itemText(int index) const;
    QByteArray itemName(int index) const;

    void clear();
    // Appends entries; when the control is out of space, the entries that fit stay and
    // an Error "Unable to insert a line" is raised.
    void addItem(const QByteArray &name);
    void addItems(const std::vector<QByteArray> &names);

    // How many entries the control takes before it runs out of space; by default as many as
    // memory holds. Lets a test reach the out-of-space path.
    void setCapacity(int entries) { m_capacity = entries; }

    void setItemHeight(int pixels);

signals:
    void userClicked();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Model;
    Model *m_model;
    int m_capacity = INT_MAX;
};

} // namespace platform
