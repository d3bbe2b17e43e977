#include "platform/core/NaturalOrder.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace platform {

namespace {

QCollator naturalCollator()
{
    // In the C locale (LANG=C.UTF-8 among them) Qt compares code points and its numeric mode
    // does nothing; a file manager's order needs real collation.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

std::vector<QByteArray> inNaturalOrder(std::vector<QByteArray> items, const std::vector<QString> &shown)
{
    // A sort key per name, made once: comparing keys is what keeps 10,000 names cheap to sort.
    const QCollator collator = naturalCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(shown.size());
    for (const QString &text : shown)
        keys.push_back(collator.sortKey(text));
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : items[a] < items[b];
    });
    std::vector<QByteArray> sorted;
    sorted.reserve(items.size());
    for (size_t i : order)
        sorted.push_back(std::move(items[i]));
    return sorted;
}

void sortNaturally(std::vector<QByteArray> &names)
{
    std::vector<QString> shown;
    shown.reserve(names.size());
    for (const QByteArray &name : names)
        shown.push_back(QFile::decodeName(name));
    names = inNaturalOrder(std::move(names), shown);
}

} // namespace platform
