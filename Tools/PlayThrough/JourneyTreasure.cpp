// The journey "treasure": a treasure quest's reward from the hub. From the profile the start gives (a save under
// --root), the bot leaves the title menu, taps the helm, takes the first objective of the dungeon select and starts
// the run; it plays the board for --moves moves (the spell tiles first) and then lets the party be held up until
// the run ends; on the end screen it takes the way on, slides the reward screen's treasure bar open (the thumb
// dragged past its locks), waits for the chest's pieces and taps "Return\nHome"; the journey ends in the hub once it
// has settled.
#include "Tools/PlayThrough/JourneyHubRun.h"

#include "Runtime/Platform/iOS/TouchScript.h"

namespace {

constexpr long kTreasureTapPause = 90;
// The thumb's drag: slow enough for the bar to open each lock as the thumb passes it.
constexpr int kTreasureSlideFrames = 30;
constexpr long kTreasureSettleFrames = 120;

struct TreasureProgress {
    bool objectiveAdded = false;
    bool sawRun = false;
    bool slid = false;
    bool noticeSeen = false;
    long returnFrame = -1;
};
TreasureProgress s_Treasure;

void TreasureThroughTheRun(const PlayThroughOptions& options, PlayThroughState& state)
{
    s_Treasure.sawRun = true;
    if (Game::PlayBot::EndScreenShown()) {
        state.step = "on the end screen";
        HubTap("HomeButton", state, kTreasureTapPause);
        return;
    }
    if (Game::PlayBot::ObjectShown("RewardAnimationScreen(Clone)")) {
        if (Game::PlayBot::BotMove slide;
            !s_Treasure.slid && Game::PlayBot::PlanTreasureSlide(kTreasureSlideFrames, slide)) {
            PlayThroughPlayMove(slide, state);
            s_Treasure.slid = true;
            state.step = "sliding the treasure bar";
            return;
        }
        state.step = s_Treasure.slid ? "waiting for the treasure's pieces" : "waiting for the treasure bar";
        // Each piece rises from the chest as a gain notice: the first one seen is recorded.
        if (!s_Treasure.noticeSeen &&
            Game::PlayBot::ObjectShown("RewardAnimationScreen(Clone)/Reward/ItemNotification(Clone)")) {
            s_Treasure.noticeSeen = true;
            state.record.push_back("shown " + std::to_string(state.frame) + " a gain notice on the chest");
        }
        if (s_Treasure.slid)
            HubTap("RewardAnimationScreen(Clone)/ReturnHome", state, kTreasureTapPause);
        return;
    }
    PlayThroughBoardTurn(options, state);
}

void JourneyTreasureTurn(const PlayThroughOptions& options, PlayThroughState& state)
{
    if (TouchScriptHasPendingEvents())
        return;
    if (state.scene == "DungeonRun") {
        TreasureThroughTheRun(options, state);
        return;
    }
    if (state.scene != "Overworld") {
        state.step = "waiting for the hub";
        return;
    }
    if (s_Treasure.sawRun) {
        if (s_Treasure.returnFrame < 0)
            s_Treasure.returnFrame = state.frame;
        state.step = "back in the hub";
        return;
    }
    if (!HubTapReady(state))
        return;
    if (Game::PlayBot::BotMove probe; Game::PlayBot::PlanTapOnObject("DungeonSelect/Start", probe)) {
        if (!s_Treasure.objectiveAdded && HubTap("DungeonSelect/Search", state, kTreasureTapPause)) {
            s_Treasure.objectiveAdded = true;
            state.step = "taking the objective";
        } else if (s_Treasure.objectiveAdded && HubTap("DungeonSelect/Start", state, 600)) {
            state.step = "starting the run";
        }
        return;
    }
    HubOpenStation("Helm", state);
}

bool JourneyTreasureDone(const PlayThroughOptions&, const PlayThroughState& state)
{
    return s_Treasure.returnFrame >= 0 && state.frame - s_Treasure.returnFrame >= kTreasureSettleFrames;
}

}  // namespace

extern const PlayThroughJourney kPlayThroughJourneyTreasure;
const PlayThroughJourney kPlayThroughJourneyTreasure = {
    "treasure", &JourneyTreasureTurn, &JourneyTreasureDone,
    "a run from the hub to a treasure quest's reward: the bar slid open, the chest's pieces paid, home again",
    "--fixture TreasureReward-Profile.json --seed 4 --moves 5 --max-frames 12000 --screen 560x350"};
