#pragma once
// An Inhibitor that asks the desktop over its buses, trying each way in turn until one
// grants, and keeps the one grant it got until released. The asking runs in the background;
// a way that refuses, or does not answer within the wait, lets the next one be asked at
// once, and what it grants later is given back as it comes (InhibitQuestion). A release
// asked for before the answer came releases it as it comes.

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/desktop/InhibitQuestion.h"
#include "platform/desktop/Inhibitor.h"

#include <vector>

namespace platform::desktop {

// The ways to hold off the machine's sleep while music plays (the suspend flag 4 of the
// portal; PowerManagement; logind's idle inhibitor), and the screen saver while a mode runs
// (the desktops' ScreenSaver services; the portal's idle flag 8).
std::vector<InhibitWay> sleepWays();
std::vector<InhibitWay> screenSaverWays();

class BusInhibitor final : public Inhibitor {
public:
    // A way that has not granted within answerMs on the clock counts as refusing. A first
    // call to the portal may wait for the portal to start (3.7 s seen on Plasma); the next
    // way is then asked, and the late grant given back.
    static constexpr int kAnswerMs = 3000;
    BusInhibitor(Clock &clock, std::vector<InhibitWay> ways, int answerMs = kAnswerMs);
    ~BusInhibitor() override;

    void setInhibited(bool inhibited) override;

private:
    void ask(size_t way);
    void granted(InhibitGrant grant);
    void refused();
    void stopWaiting();
    void release();

    std::vector<InhibitWay> m_ways;
    bool m_wanted = false;
    InhibitQuestion *m_question = nullptr; // the one way being asked, m_askingWay
    size_t m_askingWay = 0;
    Timer m_wait; // for m_question's answer
    // The grant held and the way that gave it.
    int m_heldWay = -1;
    InhibitGrant m_grant;
};

} // namespace platform::desktop
