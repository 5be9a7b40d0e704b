// Journey 6, "finale": a profile that has everything (docked at the tenth dungeon with its quests done, every team
// recruited, not flown; the test lays it into --root) flown through to the end card. The bot taps "Continue" on
// the title menu, the helm once the hub takes input, the dungeon select's next button (the flight's
// confirmation), its "Go", then the wind button every four frames while it shows; the journey ends when the end
// card's lines have faded in. Each step waits for its object to be on the screen and a while longer for it
// to settle, and one that does not come within its frames fails the journey with the step it waited at.
#include "Tools/PlayThrough/PlayThroughJourney.h"

#include "Runtime/Platform/iOS/TouchScript.h"

#include <cstdio>
#include <string>

namespace {

enum class FinaleStep { Title, Helm, Next, Go, Wind, Flight };

struct FinaleProgress {
    FinaleStep step = FinaleStep::Title;
    long since = 0;    // the frame the step began
    long seen = -1;    // the frame the step's object was first on the screen, or -1
    long tapped = -1;  // the frame of the step's last tap, or -1
    long windTaps = 0;
};
FinaleProgress s_Finale;

// Frames a step's object is left to settle once on the screen, frames a step may wait for it, and the frames
// between two wind taps (a tap is down for two of them).
constexpr long kFinaleSettleFrames = 60;
constexpr long kFinaleStepFrames = 3000;
// The pre-flight's montage through the ten dungeons before the wind button shows.
constexpr long kFinaleMontageFrames = 9000;
constexpr long kFinaleWindEvery = 4;
// The hub's opening: the camera's descent onto the boat after "Continue" (4 s) and its return of the input.
constexpr long kFinaleDescentFrames = 390;

const char* const kFinaleStart = "Riverside/StartButton";
const char* const kFinaleHelm = "Deck/Helm";
const char* const kFinaleNext = "DungeonSelect/Next";
const char* const kFinaleGo = "FlightConfirm(Clone)/Go";
const char* const kFinaleWind = "FinalePreflight(Clone)/Wind/WindButton/Tap";
const char* const kFinaleEndCard = "FinaleFlight(Clone)/VeryEnder/RewindButton";

const char* FinaleStepName(FinaleStep step)
{
    switch (step) {
    case FinaleStep::Title:
        return "waiting for the title menu's Continue";
    case FinaleStep::Helm:
        return "waiting for the helm";
    case FinaleStep::Next:
        return "waiting for the dungeon select's next button";
    case FinaleStep::Go:
        return "waiting for the flight confirmation's Go";
    case FinaleStep::Wind:
        return "waiting for the wind button";
    case FinaleStep::Flight:
        return "waiting for the end card";
    }
    return "";
}

void FinaleEnter(FinaleStep step, PlayThroughState& state)
{
    s_Finale.step = step;
    s_Finale.since = state.frame;
    s_Finale.seen = -1;
    s_Finale.tapped = -1;
    state.step = FinaleStepName(step);
    state.record.push_back("step " + std::to_string(state.frame) + " " + state.step);
}

// The tap's pixel in its name, for the record: "tap on <object> at <x>,<y>".
void FinaleNamePixel(Game::PlayBot::BotMove& move)
{
    if (move.touches.empty())
        return;
    char pixel[48];
    std::snprintf(pixel, sizeof(pixel), " at %.0f,%.0f", double(move.touches[0].x), double(move.touches[0].y));
    move.what += pixel;
}

// Taps the object once it has been on the screen for the settling frames; true when the tap was queued.
bool FinaleTapSettled(const char* name, long settle, PlayThroughState& state)
{
    Game::PlayBot::BotMove move;
    if (!Game::PlayBot::PlanTapOnObject(name, move)) {
        s_Finale.seen = -1;
        return false;
    }
    if (s_Finale.seen < 0)
        s_Finale.seen = state.frame;
    if (state.frame - s_Finale.seen < settle)
        return false;
    FinaleNamePixel(move);
    PlayThroughPlayMove(move, state);
    s_Finale.tapped = state.frame;
    return true;
}

void FinaleTurn(const PlayThroughOptions&, PlayThroughState& state)
{
    if (state.frame == 0)
        FinaleEnter(FinaleStep::Title, state);
    if (TouchScriptHasPendingEvents())
        return;
    const long most = s_Finale.step == FinaleStep::Wind ? kFinaleMontageFrames : kFinaleStepFrames;
    if (state.frame - s_Finale.since > most && s_Finale.step != FinaleStep::Flight) {
        state.failure = "no progress for " + std::to_string(most) + " frames";
        return;
    }
    Game::PlayBot::BotMove move;
    switch (s_Finale.step) {
    case FinaleStep::Title:
        if (FinaleTapSettled(kFinaleStart, 30, state))
            FinaleEnter(FinaleStep::Helm, state);
        return;
    case FinaleStep::Helm:
        // The crew member walks to the helm, and the dungeon select comes onto the screen.
        if (Game::PlayBot::PlanTapOnObject(kFinaleNext, move)) {
            FinaleEnter(FinaleStep::Next, state);
            return;
        }
        // Tapped again when the dungeon select has not come a while after the tap.
        if (state.frame - s_Finale.since >= kFinaleDescentFrames &&
            (s_Finale.tapped < 0 || state.frame - s_Finale.tapped >= 600))
            FinaleTapSettled(kFinaleHelm, 0, state);
        return;
    case FinaleStep::Next:
        if (FinaleTapSettled(kFinaleNext, kFinaleSettleFrames, state))
            FinaleEnter(FinaleStep::Go, state);
        return;
    case FinaleStep::Go:
        if (FinaleTapSettled(kFinaleGo, kFinaleSettleFrames, state))
            FinaleEnter(FinaleStep::Wind, state);
        return;
    case FinaleStep::Wind:
        if (!Game::PlayBot::PlanTapOnObject(kFinaleWind, move)) {
            // The button gone after its taps: the boat has taken off.
            if (s_Finale.windTaps > 0)
                FinaleEnter(FinaleStep::Flight, state);
            return;
        }
        if (s_Finale.tapped < 0 || state.frame - s_Finale.tapped >= kFinaleWindEvery) {
            FinaleNamePixel(move);
            PlayThroughPlayMove(move, state);
            ++s_Finale.windTaps;
            s_Finale.tapped = state.frame;
        }
        return;
    case FinaleStep::Flight:
        if (s_Finale.seen < 0 && Game::PlayBot::ObjectShown(kFinaleEndCard))
            s_Finale.seen = state.frame;
        return;
    }
}

// Over once the end card has shown for its four lines' fades (a second, then one every two seconds) and a little
// more.
bool FinaleDone(const PlayThroughOptions&, const PlayThroughState& state)
{
    return s_Finale.step == FinaleStep::Flight && s_Finale.seen >= 0 && state.frame - s_Finale.seen >= 600;
}

}  // namespace

extern const PlayThroughJourney kPlayThroughJourneyFinale;
const PlayThroughJourney kPlayThroughJourneyFinale = {
    "finale", &FinaleTurn, &FinaleDone, "a profile that has everything flown through the finale to the end card",
    "--fixture FinaleFlight-Profile.json --screen 1120x700 --max-frames 14000 --hash-every 60"};
