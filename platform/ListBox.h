#pragma once
// The play list control: entries in the order added, one selected index (-1 for none).
// Selecting from code never raises clicked(); a user's selection by mouse or keyboard does.

#include <QListWidget>

namespace platform {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent);

    int count() const { return QListWidget::count(); }
    int itemIndex() const;
    void setItemIndex(int index);
    // The display text of entry index; raises ListError "List index out of bounds (%d)".
    QString itemText(int index) const;

    void setItemHeight(int pixels);

signals:
    void userClicked();

private:
    bool m_fromCode = false;
};

} // namespace platform
