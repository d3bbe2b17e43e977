#pragma once
// Counts, for a benchmark, the heap allocations and file-system calls of one thread: malloc
// and friends, and the calls that open, look up or list a file. Linking CallCounters.cpp
// into an executable replaces those functions in the whole process with counting ones;
// only the thread that asked is counted.

#include <cstdint>

namespace bench {

struct CallCounts {
    std::uint64_t allocations = 0;
    std::uint64_t fileCalls = 0;
    CallCounts operator-(const CallCounts &o) const { return {allocations - o.allocations, fileCalls - o.fileCalls}; }
};

// From now on the calling thread's calls are counted.
void countThisThread();
// What the calling thread has done since it asked; the difference of two readings is what
// happened between them.
CallCounts counted();

} // namespace bench
