#pragma once
#include <QString>

namespace platform {

// The looping sound of the stimulation modes. One sound at a time.
class LoopingSound {
public:
    virtual ~LoopingSound() = default;
    // Starts looping the named file (a relative name is resolved from the working
    // directory), replacing any sound started before; an empty name stops the sound.
    // A missing or unreadable file, or no audio output, gives silence: nothing is raised.
    virtual void playLooping(const QString &name) = 0;
};

} // namespace platform
