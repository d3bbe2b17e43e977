/*
 * A single-selection list that keeps insertion order and tells the user's selection changes from
 * the program's. setItemIndex() raises m_fromCode while it works, and the row-change handler emits
 * userClicked() only when that flag is down.
 */
#include "platform/ListBox.h"

#include "platform/Error.h"

namespace platform {

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_fromCode)
            emit userClicked();
    });
}

int ListBox::itemIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void ListBox::setItemIndex(int index)
{
    // Qt emits currentRowChanged during the calls below, so the flag must cover both branches.
    m_fromCode = true;
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
    } else {
        setCurrentRow(index);
    }
    m_fromCode = false;
}

QString ListBox::itemText(int index) const
{
    // With three entries, 0 to 2 are valid and 3 raises the error.
    if (index < 0 || index >= count())
        throw ListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return item(index)->text();
}

void ListBox::setItemHeight(int pixels)
{
    setUniformItemSizes(true);
    setStyleSheet(QStringLiteral("QListView::item { height: %1px; }").arg(pixels));
}

} // namespace platform
