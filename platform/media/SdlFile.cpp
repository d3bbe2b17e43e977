#include "platform/media/SdlFile.h"

#include "platform/media/SdlApi.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The decoders read a few bytes at a time: mpg123, looking for a frame in a file that is no
// MP3, asks for one byte per call over its first 64 KB, which unbuffered is 65,536 system
// calls (0.12 s to refuse such a track, against 0.002 s through the buffer). So reads go
// through a buffer; the descriptor's own offset is always the end of what the buffer holds.
struct BufferedFile {
    int fd = -1;
    Sint64 start = 0;  // the file offset of buffer[0]
    size_t length = 0; // bytes held
    size_t at = 0;     // the read position within them
    char buffer[16 * 1024];

    Sint64 position() const { return start + Sint64(at); }
};

BufferedFile *fileOf(SDL_RWops *rw) { return static_cast<BufferedFile *>(rw->hidden.unknown.data1); }

// Reads into `out` from the descriptor, retrying interrupted calls; 0 at the end, -1 on error.
ssize_t readSome(int fd, char *out, size_t bytes)
{
    for (;;) {
        const ssize_t n = ::read(fd, out, bytes);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

Sint64 SDLCALL fileSize(SDL_RWops *rw)
{
    struct stat info;
    return ::fstat(fileOf(rw)->fd, &info) == 0 ? Sint64(info.st_size) : -1;
}

Sint64 SDLCALL fileSeek(SDL_RWops *rw, Sint64 offset, int whence)
{
    BufferedFile *f = fileOf(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) {
        base = f->position();
    } else if (whence == RW_SEEK_END) {
        base = fileSize(rw);
        if (base < 0)
            return -1;
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        return -1;
    const Sint64 target = base + offset;
    if (target >= f->start && target <= f->start + Sint64(f->length)) {
        f->at = size_t(target - f->start); // within what is held: no system call
        return target;
    }
    if (::lseek(f->fd, off_t(target), SEEK_SET) < 0)
        return -1;
    f->start = target;
    f->length = f->at = 0;
    return target;
}

size_t SDLCALL fileRead(SDL_RWops *rw, void *buffer, size_t size, size_t count)
{
    if (size == 0 || count == 0)
        return 0;
    BufferedFile *f = fileOf(rw);
    auto *out = static_cast<char *>(buffer);
    const size_t wanted = count > SIZE_MAX / size ? SIZE_MAX / size * size : size * count;
    size_t got = 0;
    while (got < wanted) {
        if (f->at < f->length) {
            const size_t n = std::min(wanted - got, f->length - f->at);
            std::memcpy(out + got, f->buffer + f->at, n);
            f->at += n;
            got += n;
            continue;
        }
        f->start += Sint64(f->length);
        f->length = f->at = 0;
        if (wanted - got >= sizeof f->buffer) {
            // A large read goes straight to the caller's memory.
            const ssize_t n = readSome(f->fd, out + got, wanted - got);
            if (n <= 0)
                break;
            f->start += n;
            got += size_t(n);
            continue;
        }
        const ssize_t n = readSome(f->fd, f->buffer, sizeof f->buffer);
        if (n <= 0)
            break;
        f->length = size_t(n);
    }
    return got / size;
}

size_t SDLCALL fileWrite(SDL_RWops *, const void *, size_t, size_t) { return 0; }

int SDLCALL fileClose(SDL_RWops *rw)
{
    BufferedFile *f = fileOf(rw);
    const int result = ::close(f->fd);
    delete f;
    sdl()->SDL_FreeRW(rw);
    return result;
}

} // namespace

SDL_RWops *sdlFileOver(int fd)
{
    auto *f = new (std::nothrow) BufferedFile;
    SDL_RWops *rw = f ? sdl()->SDL_AllocRW() : nullptr;
    if (!rw) {
        delete f;
        ::close(fd);
        return nullptr;
    }
    f->fd = fd;
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    f->start = here > 0 ? Sint64(here) : 0;
    rw->size = fileSize;
    rw->seek = fileSeek;
    rw->read = fileRead;
    rw->write = fileWrite;
    rw->close = fileClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = f;
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

} // namespace platform
