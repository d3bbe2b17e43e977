#pragma once
// The stimulation modes, one row each: the one place a mode is defined. The session takes
// its rates and files from it, the menu its buttons' captions, the sound generator
// (resources/ModeSounds.cpp) the pulse of each sound, and `--help` its list of modes. What
// cannot include it is held to it: the build's list of sound files (CMakeLists.txt; the
// generator refuses any other), the manual page and the README (tests/stimulation/
// ModeTableTest.cpp).
//
// Plain C++ with no Qt, so the generator, built before anything else, includes it too.

#include <cstddef>

enum class StimulationMode { Trance, Energy, Meditation };

struct ModeRow {
    StimulationMode mode;
    const char *caption; // the menu button's, as the user knows the mode
    int redMs;           // how long the overlay stays red,
    int greenMs;         // then green, before it turns red again
    const char *picture; // looked up in the mode folders at each start
    const char *sound;   // looped while the mode runs; the build writes one of each
};

inline constexpr ModeRow kModeTable[] = {
    {StimulationMode::Trance, "Trance relaxation", 225, 225, "1.jpg", "1.wav"},
    {StimulationMode::Energy, "Energy and cheerfulness", 60, 60, "2.jpg", "2.wav"},
    {StimulationMode::Meditation, "Meditation and creativ", 125, 125, "3.jpg", "3.wav"},
};

inline constexpr std::size_t kModeCount = sizeof(kModeTable) / sizeof(kModeTable[0]);

constexpr const ModeRow &modeRow(StimulationMode mode) { return kModeTable[std::size_t(mode)]; }

// The red-and-green cycles a second: the flicker's rate, and the sound's pulse.
constexpr double cyclesPerSecond(const ModeRow &row) { return 1000.0 / (row.redMs + row.greenMs); }

namespace mode_table_checks {
constexpr bool rowsInEnumOrder()
{
    for (std::size_t i = 0; i < kModeCount; ++i)
        if (std::size_t(kModeTable[i].mode) != i)
            return false;
    return true;
}
static_assert(rowsInEnumOrder(), "kModeTable's rows follow StimulationMode's order, so modeRow can index it");
static_assert(kModeCount == std::size_t(StimulationMode::Meditation) + 1, "a row for every mode");
} // namespace mode_table_checks
