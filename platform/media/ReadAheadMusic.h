#pragma once
// SDL_mixer's side of a track's read-ahead (ReadAhead.h): the decoder's source, and the hold
// that keeps the decoder from running dry.
//
// A decoder that finds no byte where more should come takes it for the end, and SDL_mixer then
// ends the track. So after each mix (an effect on the mixer's output, on the audio thread) the
// music is paused while little is held ahead of its decoder, before its next turn could run
// dry: the track waits, its time standing, neither playing on nor ended. The window's thread
// lets it go on once enough has come (resumeWhenFilled, from its next look at the track).

#include "platform/media/ReadAhead.h"

#include <SDL_rwops.h>
#include <memory>

namespace platform {

// A decoder's source: the stream from `origin` on, read from what the read-ahead holds, so a
// read never waits. The RWops keeps the read-ahead alive; closing it lets go.
SDL_RWops *sdlReadAheadFrom(std::shared_ptr<ReadAhead> readAhead, qint64 origin);

// While held (from `hold` until `letGo`), the music is paused after any mix that leaves less
// than sizes().holdBelow ahead of the decoder. The read-ahead must outlive the hold; the mixer's
// close lets go of it too.
void holdMusicWhileDry(ReadAhead *readAhead);
void letGoOfMusic();
// Resumes music that the hold paused, once sizes().startWith are held ahead (or all there is).
void resumeWhenFilled(ReadAhead &readAhead);

} // namespace platform
