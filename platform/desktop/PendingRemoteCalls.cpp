/*
 * add() only records a call in a few fields, and actOn() later turns them into at most five player
 * actions. Each action goes through the caller's `each`, so how errors are handled is decided
 * there.
 */
#include "platform/desktop/PendingRemoteCalls.h"

#include "platform/desktop/Remote.h"

#include <algorithm>

namespace platform::desktop {

void PendingRemoteCalls::add(RemoteCall call, int entries)
{
    switch (call) {
    case RemoteCall::Play:
        m_after = Transport::Play;
        break;
    case RemoteCall::Stop:
        m_after = Transport::Stop;
        break;
    case RemoteCall::PlayPause:
        m_after = Transport::PlayPause;
        break;
    case RemoteCall::Next:
    case RemoteCall::Previous: {
        // A transport call before this move now comes before all the moves counted.
        if (m_after != Transport::None) {
            // Overwrites an earlier one: Stop, Next, Play, Next ends as Play before two moves, and
            // the Stop is dropped.
            m_before = m_after;
            m_after = Transport::None;
        }
        const int bound = std::max(entries, 0);
        // Clamped at every call, not at the end: with 3 entries, five Next and one Previous leave
        // 2, not 4. The bound is kept from going negative because std::clamp needs its low limit
        // no higher than its high one.
        m_moves = std::clamp(m_moves + (call == RemoteCall::Next ? 1 : -1), -bound, bound);
        break;
    }
    case RemoteCall::Raise:
        m_raise = true;
        break;
    case RemoteCall::Quit:
        m_quit = true;
        break;
    }
}

bool PendingRemoteCalls::isEmpty() const
{
    return m_before == Transport::None && m_moves == 0 && m_after == Transport::None && !m_raise && !m_quit;
}

void PendingRemoteCalls::run(Transport transport, Remote &player,
                             const std::function<void(const std::function<void()> &)> &each)
{
    switch (transport) {
    case Transport::None:
        return;
    case Transport::Play:
        each([&player] { player.play(); });
        return;
    case Transport::Stop:
        each([&player] { player.stop(); });
        return;
    case Transport::PlayPause:
        each([&player] { player.playPause(); });
        return;
    }
}

void PendingRemoteCalls::actOn(Remote &player, const std::function<void(const std::function<void()> &)> &each)
{
    // Copied and cleared before anything runs: a call added from inside an action would be wiped
    // by a later clear.
    const PendingRemoteCalls now = *this;
    clear();
    run(now.m_before, player, each);
    // Moves that cancel out skip nothing, yet the transport calls on both sides still run.
    if (now.m_moves != 0)
        each([&player, moves = now.m_moves] { player.skip(moves); });
    run(now.m_after, player, each);
    if (now.m_raise)
        each([&player] { player.raise(); });
    // Last: it ends the program.
    if (now.m_quit)
        each([&player] { player.quit(); });
}

} // namespace platform::desktop
