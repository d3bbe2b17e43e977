#pragma once
// How many file descriptors the process has open: a descriptor left behind is a leak the
// sanitizers do not see.

#include <dirent.h>

namespace testing_support {

inline int openDescriptors()
{
    int n = 0;
    DIR *folder = ::opendir("/proc/self/fd");
    while (folder && ::readdir(folder))
        ++n;
    if (folder)
        ::closedir(folder);
    return n;
}

} // namespace testing_support
