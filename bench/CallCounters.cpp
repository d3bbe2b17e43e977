/*
 * Defines the C library's allocation and file-opening functions under their own names, so calls
 * from the program land here first. A replacement bumps a per-thread counter if that thread has
 * asked for counting, then hands the call on with its arguments and result unchanged. Allocations
 * go on to glibc's __libc_ entry points, file calls to the next definition that dlsym finds. A
 * benchmark calls countThisThread() once, then subtracts two counted() readings.
 */
#include "bench/CallCounters.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Constant-initialised, so touching them from inside malloc never allocates.
thread_local bool t_counting = false;
// Being per thread, the totals need no locks or atomics, and other threads' work cannot leak into
// a reading.
thread_local bench::CallCounts t_counts;

inline void countAllocation()
{
    if (t_counting)
        ++t_counts.allocations;
}

inline void countFileCall()
{
    if (t_counting)
        ++t_counts.fileCalls;
}

// Finds the definition that comes after this one in the library search order. An ordinary call by
// name would land back in the wrapper and recurse without end.
template <class F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

namespace bench {

// Sets the flag without clearing the totals, so a second call changes nothing.
void countThisThread() { t_counting = true; }

// Returns a copy, so an earlier reading stays fixed: 120 allocations before and 123 after means 3
// in between.
CallCounts counted() { return t_counts; }

} // namespace bench

extern "C" {

// The allocators cannot be looked up through next(), because dlsym may itself allocate and so
// re-enter malloc before the lookup is done.
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);

void *malloc(size_t n)
{
    countAllocation();
    return __libc_malloc(n);
}
void *calloc(size_t count, size_t n)
{
    countAllocation();
    return __libc_calloc(count, n);
}
// Counts calls, not bytes: growing, shrinking and failing requests add one alike.
void *realloc(void *p, size_t n)
{
    countAllocation();
    return __libc_realloc(p, n);
}
void *memalign(size_t alignment, size_t n)
{
    countAllocation();
    return __libc_memalign(alignment, n);
}
void *aligned_alloc(size_t alignment, size_t n)
{
    countAllocation();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void **out, size_t alignment, size_t n)
{
    countAllocation();
    void *p = __libc_memalign(alignment, n);
    // Failure is reported through the return value, and *out keeps its old content.
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

// The variadic opens pass a mode only when a file may be created.
#define MODE_ARG(flags)                                                                                                \
    mode_t mode = 0;                                                                                                   \
    if ((flags) & (O_CREAT | O_TMPFILE)) {                                                                             \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        mode = va_arg(args, mode_t);                                                                                   \
        va_end(args);                                                                                                  \
    }

int open(const char *path, int flags, ...)
{
    MODE_ARG(flags)
    countFileCall();
    // Looked up on the first call only. Counting and lookup both precede the real call, so the
    // errno it leaves reaches the caller intact.
    static auto real = next<int (*)(const char *, int, ...)>("open");
    return real(path, flags, mode);
}
int open64(const char *path, int flags, ...)
{
    MODE_ARG(flags)
    countFileCall();
    static auto real = next<int (*)(const char *, int, ...)>("open64");
    return real(path, flags, mode);
}
int openat(int dir, const char *path, int flags, ...)
{
    MODE_ARG(flags)
    countFileCall();
    static auto real = next<int (*)(int, const char *, int, ...)>("openat");
    return real(dir, path, flags, mode);
}
int openat64(int dir, const char *path, int flags, ...)
{
    MODE_ARG(flags)
    countFileCall();
    static auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    return real(dir, path, flags, mode);
}
// Fortified builds call this in place of open when no mode is given, so those opens would
// otherwise go uncounted.
int __open_2(const char *path, int flags)
{
    countFileCall();
    static auto real = next<int (*)(const char *, int)>("__open_2");
    return real(path, flags);
}
int __open64_2(const char *path, int flags)
{
    countFileCall();
    static auto real = next<int (*)(const char *, int)>("__open64_2");
    return real(path, flags);
}

// #name turns the function's name into the string to look up; params and args carry their own
// parentheses, so they paste in as a whole list.
#define COUNTED(ret, name, params, args)                                                                               \
    ret name params                                                                                                    \
    {                                                                                                                  \
        countFileCall();                                                                                               \
        static auto real = next<ret(*) params>(#name);                                                                 \
        return real args;                                                                                              \
    }

// Names ending in 64 are separate symbols used by large-file builds. Reads and closes are not
// wrapped: a file opened once and read ten times counts once.
COUNTED(FILE *, fopen, (const char *p, const char *m), (p, m))
COUNTED(FILE *, fopen64, (const char *p, const char *m), (p, m))
COUNTED(int, stat, (const char *p, struct stat *s), (p, s))
COUNTED(int, stat64, (const char *p, struct stat64 *s), (p, s))
COUNTED(int, lstat, (const char *p, struct stat *s), (p, s))
COUNTED(int, lstat64, (const char *p, struct stat64 *s), (p, s))
COUNTED(int, statx, (int d, const char *p, int f, unsigned m, struct statx *s), (d, p, f, m, s))
COUNTED(int, access, (const char *p, int m), (p, m))
COUNTED(DIR *, opendir, (const char *p), (p))
COUNTED(ssize_t, readlink, (const char *p, char *b, size_t n), (p, b, n))

} // extern "C"
