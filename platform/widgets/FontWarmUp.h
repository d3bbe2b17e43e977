#pragma once
// Reading the system's font configuration (fontconfig parses a few dozen XML files) is the
// largest single cost of a start, and the title window's text cannot be measured without
// it. It needs nothing of Qt, so a second core can do it while Qt connects to the display.
// Start one before the QApplication, and wait for it before the first window is created;
// Qt then finds the configuration loaded (were it still loading, Qt would load its own).

#include <thread>

namespace platform {

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp() { wait(); }
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace platform
