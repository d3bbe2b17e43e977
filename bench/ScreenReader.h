#pragma once
// A second client of the X server that reads one pixel of the screen back, every millisecond,
// on a thread and a connection of its own: when a change reached the screen as another
// client sees it (the root window's pixels: what the server, or a compositor, has drawn).

#include "bench/Figures.h"

#include <atomic>
#include <thread>
#include <vector>

namespace bench {

class ScreenReader {
public:
    // Reads the pixel at (x, y) of the default screen of $DISPLAY; false when there is no
    // server to read from.
    bool start(int x, int y, Steady::time_point origin);
    // Stops reading and answers the times (milliseconds on the steady clock since `origin`)
    // at which the pixel was seen to change, the first read with them.
    struct Change {
        double at;
        unsigned pixel;
    };
    std::vector<Change> stop();

private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::vector<Change> m_changes;
};

// For each change in `ticks` (sorted, milliseconds), the time until the first change seen on
// the screen after it and before the next tick; `missed` counts ticks that showed nothing
// (the reader's millisecond is under the flicker's 60 ms).
std::vector<double> tickToScreen(const std::vector<double> &ticks, const std::vector<ScreenReader::Change> &seen,
                                 int &missed);

} // namespace bench
