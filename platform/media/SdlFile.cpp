#include "platform/media/SdlFile.h"

#include "platform/media/SdlApi.h"

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int descriptorOf(SDL_RWops *rw) { return int(reinterpret_cast<intptr_t>(rw->hidden.unknown.data1)); }

Sint64 SDLCALL fileSize(SDL_RWops *rw)
{
    struct stat info;
    return ::fstat(descriptorOf(rw), &info) == 0 ? Sint64(info.st_size) : -1;
}

Sint64 SDLCALL fileSeek(SDL_RWops *rw, Sint64 offset, int whence)
{
    const int how = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return Sint64(::lseek(descriptorOf(rw), off_t(offset), how));
}

size_t SDLCALL fileRead(SDL_RWops *rw, void *buffer, size_t size, size_t count)
{
    if (size == 0 || count == 0)
        return 0;
    auto *out = static_cast<char *>(buffer);
    const size_t wanted = size * count;
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(descriptorOf(rw), out + got, wanted - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return got / size;
}

size_t SDLCALL fileWrite(SDL_RWops *, const void *, size_t, size_t) { return 0; }

int SDLCALL fileClose(SDL_RWops *rw)
{
    const int result = ::close(descriptorOf(rw));
    sdl()->SDL_FreeRW(rw);
    return result;
}

} // namespace

SDL_RWops *sdlFileOver(int fd)
{
    SDL_RWops *rw = sdl()->SDL_AllocRW();
    if (!rw) {
        ::close(fd);
        return nullptr;
    }
    rw->size = fileSize;
    rw->seek = fileSeek;
    rw->read = fileRead;
    rw->write = fileWrite;
    rw->close = fileClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = reinterpret_cast<void *>(intptr_t(fd));
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

} // namespace platform
