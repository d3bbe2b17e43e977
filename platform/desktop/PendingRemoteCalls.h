#pragma once
// The media-control calls the player has not acted on yet, folded: a flood of them (a stuck
// key, a misbehaving client) costs the player one action of each kind, not one per call,
// and holds no more than a few fields however long it lasts.
//  - Play, Stop and PlayPause (and Pause, which stops) fold to the latest;
//  - Next and Previous are counted, forward minus back, up to the play list's length either
//    way: the player moves that many entries and opens one track;
//  - Raise and Quit are kept once each.
// The order between calls of the two first kinds is kept as far as it changes the outcome:
// the latest of Play, Stop, PlayPause before the counted moves, the moves, then the latest
// after them. A move plays the entry it reaches, so what came before it mostly matters only
// where it finds no entry to move to.

#include <functional>

namespace platform::desktop {

class Remote;

enum class RemoteCall { Play, Stop, PlayPause, Next, Previous, Raise, Quit };

class PendingRemoteCalls {
public:
    // `entries`: the play list's length as the call arrives, which bounds the count of moves.
    void add(RemoteCall call, int entries);
    bool isEmpty() const;
    // Acts on `player` in order, each action through `each` (which runs it and answers for what
    // it raises), and leaves nothing pending; what is added meanwhile waits for the next time.
    void actOn(Remote &player, const std::function<void(const std::function<void()> &)> &each);
    void clear() { *this = PendingRemoteCalls(); }

private:
    enum class Transport { None, Play, Stop, PlayPause };
    static void run(Transport transport, Remote &player,
                    const std::function<void(const std::function<void()> &)> &each);

    Transport m_before = Transport::None; // the latest before the moves
    int m_moves = 0;                      // Next counts +1, Previous -1
    Transport m_after = Transport::None;  // the latest after the moves (or of all, with none)
    bool m_raise = false;
    bool m_quit = false;
};

} // namespace platform::desktop
