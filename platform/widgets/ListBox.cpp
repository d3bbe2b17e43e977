#include "platform/widgets/ListBox.h"

#include "platform/core/Error.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <new>

namespace platform {

// Entries as name bytes plus the text shown; one insertion per batch keeps filling the list
// with thousands of names cheap.
class ListBox::Model final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_names.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_names.size()))
            return {};
        if (role == Qt::DisplayRole)
            return m_texts[size_t(index.row())];
        return {};
    }

    void clear()
    {
        if (m_names.empty())
            return;
        beginResetModel();
        m_names.clear();
        m_texts.clear();
        endResetModel();
    }

    // Appends names[from, to); the caller has checked the capacity.
    void append(const std::vector<QByteArray> &names, size_t from, size_t to)
    {
        if (from >= to)
            return;
        std::vector<QString> texts;
        texts.reserve(to - from);
        for (size_t i = from; i < to; ++i)
            texts.push_back(QFile::decodeName(names[i]));
        const int first = int(m_names.size());
        beginInsertRows({}, first, first + int(to - from) - 1);
        m_names.insert(m_names.end(), names.begin() + long(from), names.begin() + long(to));
        m_texts.insert(m_texts.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
        endInsertRows();
    }

    std::vector<QByteArray> m_names;
    std::vector<QString> m_texts;
};

static Error outOfBounds(int index) { return Error(QStringLiteral("List index out of bounds (%1)").arg(index)); }
static Error noSpace() { return Error(QStringLiteral("Unable to insert a line")); }

namespace {

// A fixed row height. A style sheet would do the same, but would put the whole window under
// Qt's style-sheet style, which costs a noticeable part of the program's start-up.
class FixedHeightDelegate final : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

} // namespace

ListBox::ListBox(QWidget *parent) : QListView(parent), m_model(new Model(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

int ListBox::count() const { return m_model->rowCount(); }

int ListBox::itemIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void ListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex item = m_model->index(index);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    scrollTo(item);
}

QString ListBox::itemText(int index) const
{
    if (index < 0 || index >= count())
        throw outOfBounds(index);
    return m_model->m_texts[size_t(index)];
}

QByteArray ListBox::itemName(int index) const
{
    if (index < 0 || index >= count())
        throw outOfBounds(index);
    return m_model->m_names[size_t(index)];
}

void ListBox::clear() { m_model->clear(); }

void ListBox::addItem(const QByteArray &name) { addItems({name}); }

void ListBox::addItems(const std::vector<QByteArray> &names)
{
    const size_t room = size_t(std::max(0, m_capacity - count()));
    const size_t fit = std::min(room, names.size());
    try {
        m_model->append(names, 0, fit);
    } catch (const std::bad_alloc &) {
        throw noSpace();
    }
    if (fit < names.size())
        throw noSpace();
}

void ListBox::setItemHeight(int pixels)
{
    QAbstractItemDelegate *old = itemDelegate();
    setItemDelegate(new FixedHeightDelegate(pixels, this));
    if (old && old->parent() == this)
        delete old;
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // A single-selection list box keeps its selection: a click beside the entries or a
    // Ctrl+click on the selected one changes nothing.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const auto flags = QListView::selectionCommand(index, event);
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}

// Qt's item views select with any button; here only the left one selects. A right or middle
// click that moved the selection would silently change the current track, and the advance
// would then skip entries.
static bool selectingButton(const QMouseEvent *event) { return event->button() == Qt::LeftButton; }

void ListBox::mousePressEvent(QMouseEvent *event)
{
    if (!selectingButton(event)) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit userClicked();
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!selectingButton(event)) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!selectingButton(event)) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    // No selecting by dragging: each entry passed over would start playing.
    if (event->buttons() != Qt::NoButton)
        return;
    QListView::mouseMoveEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = itemIndex();
    QListView::keyPressEvent(event);
    const int after = itemIndex();
    if (after != before && after >= 0)
        emit userClicked();
}

} // namespace platform
