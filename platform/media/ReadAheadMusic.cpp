#include "platform/media/ReadAheadMusic.h"

#include "platform/media/SdlApi.h"

#include <climits>
#include <new>

namespace platform {

namespace {

struct View {
    std::shared_ptr<ReadAhead> readAhead;
    qint64 origin = 0; // the stream offset of the view's 0
    qint64 at = 0;     // the read position, in the view

    qint64 size() const { return readAhead->end() - origin; }
};

View *viewOf(SDL_RWops *rw) { return static_cast<View *>(rw->hidden.unknown.data1); }

Sint64 SDLCALL viewSize(SDL_RWops *rw) { return viewOf(rw)->size(); }

Sint64 SDLCALL viewSeek(SDL_RWops *rw, Sint64 offset, int whence)
{
    View *v = viewOf(rw);
    const Sint64 base = whence == RW_SEEK_CUR ? v->at : whence == RW_SEEK_END ? v->size() : 0;
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        return -1;
    v->at = base + offset; // the read-ahead moves there at the first read
    return v->at;
}

size_t SDLCALL viewRead(SDL_RWops *rw, void *buffer, size_t size, size_t count)
{
    if (size == 0 || count == 0)
        return 0;
    View *v = viewOf(rw);
    const size_t wanted = count > SIZE_MAX / size ? SIZE_MAX / size * size : size * count;
    const qint64 got = v->readAhead->read(v->origin + v->at, static_cast<char *>(buffer), qint64(wanted));
    v->at += got;
    return size_t(got) / size;
}

size_t SDLCALL viewWrite(SDL_RWops *, const void *, size_t, size_t) { return 0; }

int SDLCALL viewClose(SDL_RWops *rw)
{
    delete viewOf(rw);
    sdl()->SDL_FreeRW(rw);
    return 0;
}

// On the audio thread, after each mix, with the mixer's lock held (which the pause takes
// again: SDL's lock is recursive).
void SDLCALL holdWhenLow(int, void *, int, void *readAhead)
{
    auto *r = static_cast<ReadAhead *>(readAhead);
    if (r->holdIfLow(r->sizes().holdBelow))
        sdl()->Mix_PauseMusic();
}

} // namespace

SDL_RWops *sdlReadAheadFrom(std::shared_ptr<ReadAhead> readAhead, qint64 origin)
{
    auto *v = new (std::nothrow) View{std::move(readAhead), origin, 0};
    SDL_RWops *rw = v ? sdl()->SDL_AllocRW() : nullptr;
    if (!rw) {
        delete v;
        return nullptr;
    }
    v->readAhead->prepare(origin);
    rw->size = viewSize;
    rw->seek = viewSeek;
    rw->read = viewRead;
    rw->write = viewWrite;
    rw->close = viewClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = v;
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

void holdMusicWhileDry(ReadAhead *readAhead)
{
    letGoOfMusic();
    readAhead->release(0); // a hold of an earlier decoder
    sdl()->Mix_RegisterEffect(MIX_CHANNEL_POST, holdWhenLow, nullptr, readAhead);
}

void letGoOfMusic()
{
    // Unregistering what is not registered only sets SDL_mixer's error text.
    sdl()->Mix_UnregisterEffect(MIX_CHANNEL_POST, holdWhenLow);
}

void resumeWhenFilled(ReadAhead &readAhead)
{
    if (readAhead.release(readAhead.sizes().startWith))
        sdl()->Mix_ResumeMusic();
}

} // namespace platform
