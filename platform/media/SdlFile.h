#pragma once
// SDL's view of a file the program has opened itself (RegularFile): SDL_RWFromFile would
// fopen() the path, which waits for ever on a named pipe, so SDL gets the checked
// descriptor instead.

#include <SDL_rwops.h>

namespace platform {

// An SDL_RWops reading the descriptor, which it owns: closing the RWops closes the file. A
// decoder may read it on any thread. nullptr (and the descriptor closed) when SDL cannot
// make one.
SDL_RWops *sdlFileOver(int fd);

} // namespace platform
