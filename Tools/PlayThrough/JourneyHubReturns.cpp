// The journey "hub-returns": the round trip of the journey "hub-run" (the helm, a run to its end, the rewards,
// home) played three times from one start, for the leak check across scene loads (--object-margin): the engine's
// objects after each return are held to the first hub's, and the script heap after the third return to its level
// after the second (main.cpp says why the second). The later runs play what is left of --moves (none when the
// first took them all: the party is then held up until its run ends).
#include "Tools/PlayThrough/JourneyHubRun.h"

namespace {

constexpr int kHubReturnsRounds = 3;
int s_HubReturnsRound = 1;

void JourneyHubReturnsTurn(const PlayThroughOptions& options, PlayThroughState& state)
{
    if (s_HubReturnsRound < kHubReturnsRounds && JourneyHubRunDone(options, state)) {
        ++s_HubReturnsRound;
        JourneyHubRunAgain();
    }
    JourneyHubRunTurn(options, state);
}

bool JourneyHubReturnsDone(const PlayThroughOptions& options, const PlayThroughState& state)
{
    return s_HubReturnsRound == kHubReturnsRounds && JourneyHubRunDone(options, state);
}

}  // namespace

extern const PlayThroughJourney kPlayThroughHubReturns;
const PlayThroughJourney kPlayThroughHubReturns = {
    "hub-returns", &JourneyHubReturnsTurn, &JourneyHubReturnsDone,
    "the round trip of \"hub-run\" three times from one start, for the leak check across scene loads",
    "--profile Debug_StartOfJail --skip-lessons --moves 30 --max-frames 20000 --hash-every 300 --object-margin 5 "
    "--workers 1"};
