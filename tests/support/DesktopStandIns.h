#pragma once
// Stand-ins for the desktop's services: what the program would tell the session bus,
// recorded.

#include "platform/desktop/Inhibitor.h"
#include "platform/desktop/MediaControls.h"

#include <QList>

namespace testing_support {

// Records each change of the held state and how many requests were made.
class RecordingInhibitor final : public platform::desktop::Inhibitor {
public:
    void setInhibited(bool inhibited) override
    {
        calls << inhibited;
        if (inhibited && !held)
            ++requests;
        held = inhibited;
    }
    QList<bool> calls;
    bool held = false;
    int requests = 0;
};

class RecordingMediaControls final : public platform::desktop::MediaControls {
public:
    void serve(platform::desktop::Remote &p) override { player = &p; }
    void changed() override { ++changes; }
    platform::desktop::Remote *player = nullptr;
    int changes = 0;
};

} // namespace testing_support
