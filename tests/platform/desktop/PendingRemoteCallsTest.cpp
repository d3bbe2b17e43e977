// The folding of media-control calls, call sequences against what the player is asked.

#include "platform/desktop/PendingRemoteCalls.h"
#include "tests/support/RecordingRemote.h"

#include <QStringList>
#include <gtest/gtest.h>

using platform::desktop::PendingRemoteCalls;
using platform::desktop::RemoteCall;
using testing_support::RecordingRemote;

namespace {

// Adds nothing around an action: it runs at once, and an exception would go straight through to
// the test.
const auto kRunEach = [](const std::function<void()> &action) { action(); };

} // namespace

TEST(PendingRemoteCalls, FoldsCallSequences)
{
    using C = RemoteCall;
    // `entries` goes with every add, and `asked` is the player's whole record in order, so an
    // empty list means it is not called at all. Fifty Next calls on 3 entries end as "skip 3",
    // fifty Previous on 4 as "skip -4". In Play, Next, Stop, Next the Stop takes the Play's place
    // ahead of the moves, giving "stop", "skip 2".
    const struct {
        const char *name;
        std::vector<RemoteCall> calls;
        int entries;
        QStringList asked;
    } rows[] = {
        {"nothing", {}, 3, {}},
        {"transport calls fold to the latest", {C::Play, C::Stop, C::PlayPause, C::Play}, 3, {"play"}},
        {"moves are counted", {C::Next, C::Next, C::Next, C::Previous}, 3, {"skip 2"}},
        {"forward and back cancel out", {C::Next, C::Previous}, 3, {}},
        {"moves stop at the list's length", std::vector<RemoteCall>(50, C::Next), 3, {"skip 3"}},
        {"and back", std::vector<RemoteCall>(50, C::Previous), 4, {"skip -4"}},
        {"an empty list has no moves", {C::Next, C::Next}, 0, {}},
        {"a transport call before and after the moves",
         {C::Stop, C::Next, C::Next, C::Play},
         3,
         {"stop", "skip 2", "play"}},
        {"one between the moves counts as before them", {C::Play, C::Next, C::Stop, C::Next}, 3, {"stop", "skip 2"}},
        {"the flood's pattern ends on its last call",
         {C::Play, C::Next, C::PlayPause, C::Play, C::Next, C::PlayPause},
         3,
         {"play", "skip 2", "playPause"}},
        {"raise and quit once, quit last",
         {C::Quit, C::Raise, C::Raise, C::Play, C::Quit},
         3,
         {"play", "raise", "quit"}},
    };
    for (const auto &row : rows) {
        PendingRemoteCalls pending;
        for (RemoteCall call : row.calls)
            pending.add(call, row.entries);
        // Emptiness goes by the net effect, not by the calls added: Next then Previous leaves
        // nothing pending.
        EXPECT_EQ(pending.isEmpty(), row.asked.isEmpty()) << row.name;
        RecordingRemote player;
        pending.actOn(player, kRunEach);
        EXPECT_EQ(player.calls, row.asked) << row.name;
        EXPECT_TRUE(pending.isEmpty()) << row.name;
    }
}

// Each action goes through the caller's wrapper (the handler guard): one that raises does not
// keep the others from their turn. A call added while acting waits for the next time.
TEST(PendingRemoteCalls, EachActionOnItsOwn)
{
    PendingRemoteCalls pending;
    // A transport call, a move and a raise do not fold into each other, so this makes three
    // separate actions.
    for (RemoteCall call : {RemoteCall::Stop, RemoteCall::Next, RemoteCall::Raise})
        pending.add(call, 3);
    RecordingRemote player;
    // The throw comes before the add, so only the skip and the raise add a Play; the two fold into
    // the single "play" of the second round.
    player.onAct = [&pending](const QString &what) {
        if (what == "stop")
            throw std::runtime_error("No MCI device open");
        pending.add(RemoteCall::Play, 3);
    };
    QStringList failures;
    pending.actOn(player, [&failures](const std::function<void()> &action) {
        try {
            action();
        } catch (const std::runtime_error &e) {
            failures << QString::fromLatin1(e.what());
        }
    });
    // The failed stop is in the record too: it was asked, and only its outcome went to `failures`.
    EXPECT_EQ(player.calls, (QStringList{"stop", "skip 1", "raise"}));
    EXPECT_EQ(failures, QStringList{"No MCI device open"});
    // With the hook gone the second round adds no further Play, and the cleared record shows that
    // round alone.
    player.onAct = nullptr;
    player.calls.clear();
    pending.actOn(player, kRunEach);
    EXPECT_EQ(player.calls, QStringList{"play"});
}
