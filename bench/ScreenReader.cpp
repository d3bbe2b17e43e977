/*
 * Samples one pixel on a background thread and turns the samples into latencies. The thread
 * appends to the list of changes without a lock, which works because the list is cleared before
 * the thread starts and taken only after it is joined. tickToScreen then pairs those times with
 * the ticks, so both must count from the same origin.
 */
#include "bench/ScreenReader.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <xcb/xcb.h>

namespace bench {

bool ScreenReader::start(int x, int y, Steady::time_point origin)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    m_changes.clear();
    // Set before the thread exists, or its loop could end at once.
    m_running = true;
    m_thread = std::thread([this, c, root, x, y, origin] {
        timespec next;
        clock_gettime(CLOCK_MONOTONIC, &next);
        bool first = true;
        unsigned last = 0;
        while (m_running) {
            xcb_get_image_reply_t *image = xcb_get_image_reply(
                c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y), 1, 1, ~0u), nullptr);
            // Stamped once the reply is here, so the round trip to the server counts in the time.
            const double at = msSince(origin);
            if (!image)
                break;
            unsigned pixel = 0;
            // The mask drops the top byte, leaving 24 bits to compare.
            if (xcb_get_image_data_length(image) >= 4)
                pixel = *reinterpret_cast<const unsigned *>(xcb_get_image_data(image)) & 0xffffff;
            std::free(image);
            if (first || pixel != last)
                m_changes.push_back({at, pixel});
            first = false;
            last = pixel;
            // Deadlines are absolute, so the time a read takes does not stretch the period.
            next.tv_nsec += 1000000;
            if (next.tv_nsec >= 1000000000) {
                next.tv_nsec -= 1000000000;
                ++next.tv_sec;
            }
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec))
                next = now; // late: no burst of reads to catch up
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        }
        xcb_disconnect(c);
    });
    return true;
}

std::vector<ScreenReader::Change> ScreenReader::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    return std::move(m_changes);
}

std::vector<double> tickToScreen(const std::vector<double> &ticks, const std::vector<ScreenReader::Change> &seen,
                                 int &missed)
{
    std::vector<double> latencies;
    missed = 0;
    auto change = seen.begin();
    for (size_t i = 0; i < ticks.size(); ++i) {
        const double next = i + 1 < ticks.size() ? ticks[i + 1] : 1e300;
        // Resumes at the last match, as both lists are sorted. With ticks 0 and 60 and a change at
        // 70, tick 0 is missed and tick 60 gets 10.
        change = std::find_if(change, seen.end(), [&](const ScreenReader::Change &c) { return c.at >= ticks[i]; });
        if (change == seen.end())
            break; // the reader stopped first
        if (change->at < next)
            latencies.push_back(change->at - ticks[i]);
        else
            ++missed;
    }
    return latencies;
}

} // namespace bench
