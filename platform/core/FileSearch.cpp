#include "platform/core/FileSearch.h"

#include "platform/core/NaturalOrder.h"

#include <dirent.h>
#include <fnmatch.h>
#include <locale.h>

namespace platform {

bool matchesWildcard(const QByteArray &name, const QByteArray &pattern)
{
    // fnmatch in the C locale: bytes, with ASCII case folded (FileSearch.h), so that a name
    // that is not valid UTF-8 still matches by its bytes (in a UTF-8 locale glibc would
    // refuse it). No FNM_PERIOD: hidden names are listed too.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = uselocale(cLocale);
    const bool matches = fnmatch(pattern.constData(), name.constData(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
    uselocale(previous);
    return matches;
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
    sortNaturally(names);
    return names;
}

} // namespace platform
