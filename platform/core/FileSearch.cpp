#include "platform/core/FileSearch.h"

#include <QString>
#include <algorithm>
#include <dirent.h>
#include <numeric>

namespace platform {

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

} // namespace

bool matchesWildcard(const QByteArray &name, const QByteArray &pattern)
{
    // Iterative glob with one backtrack point: linear in practice, no recursion on long names.
    int n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || asciiLower(pattern[p]) == asciiLower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

void sortNamesCaseInsensitively(std::vector<QByteArray> &names)
{
    // Fold each name once; comparing folded keys is what keeps 10,000 names cheap to sort.
    std::vector<QString> keys;
    keys.reserve(names.size());
    for (const QByteArray &name : names)
        keys.push_back(QString::fromUtf8(name).toCaseFolded());
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : names[a] < names[b];
    });
    std::vector<QByteArray> sorted;
    sorted.reserve(names.size());
    for (size_t i : order)
        sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

std::vector<QByteArray> findFiles(const QByteArray &pattern)
{
    const int slash = pattern.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : pattern.left(slash);
    const QByteArray part = pattern.mid(slash + 1);

    std::vector<QByteArray> names;
    DIR *dir = opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (matchesWildcard(name, part))
            names.push_back(name);
    }
    closedir(dir);
    sortNamesCaseInsensitively(names);
    return names;
}

} // namespace platform
