// The journey "screens": every screen of the boat a player opens, one after the other, each left on the screen a
// while: the title menu and its load list (its Close back to the title), the boat, the settings (the Escape key) on
// each of its three tabs (upright, where the boat has no title menu and the settings no tabs, its one page and the
// load list its "Change Profile" opens), then a pan along the boat (a drag over the water: the view must follow the
// finger steadily, never back nor up or down), then each station's screen (a sign beyond the view's edge panned to
// first, as a player pans along the boat upright; its sign tapped, the crew member's walk, a tile shop's offer
// opened, the screen left by its own way out: its close or back button, else the Escape key) round the main deck
// and back along the upper one, the helm last.
// When the dock's quests are all done (--profile Debug_EndJail), the helm's dungeon select is left by its next
// button: the voyage to the next dock, its map waited on until its last bead has lit and then tapped, the boat
// rowed in and its anchor dropped. With --layout-check the driver judges each of them as it stands (main.cpp). All
// the while the deck is looked at every few frames: the crew member, once out of bed, stands upright and each
// keeper keeps to his stretch of deck, on the hull, and each station's stall and the point the crew member walks
// to stand over their deck (PlayBot.h, FindDeckStandingFaults); the journey ends on the
// boat once the last screen has closed (and the boat has docked).
#include "Tools/PlayThrough/JourneyHubRun.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/TouchScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Frames each screen is left on the screen before the next step, so that what flies in has settled.
constexpr long kScreensSettleFrames = 150;
// Frames a station may take to open (the crew member's walk) and its screen to take a tap on its way out.
constexpr long kScreensOpenFrames = 900;
constexpr long kScreensCloseFrames = 240;
// Frames after a screen closed before the next sign is tapped: the camera's way back to the boat's view.
constexpr long kScreensBackFrames = 60;
// Frames the voyage may take to bring its map up (the strokes out) and, once the map is tapped, to drop its anchor.
constexpr long kScreensVoyageFrames = 3000;
// The key code of Escape, as the input manager reads it.
constexpr int kScreensEscapeKey = 27;
// The crew member and the keepers are looked at every few frames on the boat: the crew member no more than this
// many degrees off upright once out of bed, a keeper no further than the slack past his stretch of deck.
constexpr long kScreensDeckEvery = 5;
constexpr float kScreensUprightDegrees = 10.0f;
constexpr float kScreensStretchSlack = 0.01f;

// The helm's dungeon select last: it parks beside the boat when left, and stays the boat's open screen.
const std::array<const char*, 14> kScreensStations = {"Bank",      "Tavern",  "Staffmaker", "Smithy",   "Shieldmaker",
                                                      "Library",   "Endless", "Garden",     "Rarities", "Beastiary",
                                                      "Appraiser", "Priory",  "Arcanery",   "Helm"};
const std::array<const char*, 3> kScreensSettingsTabs = {"GameTab", "SoundTab", "VideoTab"};

// The pan along the boat: the rig's place before the drag, its drift up or down and whether it ever moved back.
struct ScreensPan {
    bool started = false;
    bool checked = false;
    long doneFrame = -1;
    float x0 = 0, y0 = 0, lastX = 0, drift = 0;
    bool backwards = false;
};
// The finger's share of the screen's width the pan drags over, the rig's least move for it (the view moves five
// units a screen's width, so about 1 unit), and the drift up or down it may show.
constexpr float kScreensPanFraction = 0.2f;
constexpr float kScreensPanLeastMove = 0.5f;
constexpr float kScreensPanDrift = 0.02f;
// Pans the journey may make towards one station's sign before it gives up on it.
constexpr int kScreensMostPans = 12;

// The voyage from the helm, when its dock is done: asked by the next button, its map up, the map tapped, docked.
enum class ScreensVoyage { None, Asked, OnMap, Tapped, Docked };

// The load list a player opens, from the title menu or (upright) from the settings: asked, shown, closed.
struct ScreensLoadList {
    long askedFrame = -1;
    long shownFrame = -1;
    bool done = false;
};

struct ScreensProgress {
    bool leftTitle = false;
    ScreensLoadList load;
    long boatFrame = -1;  // the first frame the boat took touches
    bool settingsAsked = false;
    long settingsFrame = -1;  // the first frame the settings were shown
    size_t tab = 0;           // the settings' tabs tapped
    long tabFrame = -1;
    bool settingsClosed = false;
    ScreensPan pan;
    int pans = 0;          // the pans towards the station's sign
    size_t station = 0;    // the stations done
    long askedFrame = -1;  // the frame the station was tapped
    long openFrame = -1;   // the first frame its screen was open
    bool closing = false;
    bool offered = false;  // a tile shop's offer opened
    int32_t lastScreen = 0;
    long closedFrame =
        -1000;  // the frame the last station's screen closed  // the last station's screen, which may still be on its way out
    long lastFrame = -1;  // the first frame on the boat after the last station
    ScreensVoyage voyage = ScreensVoyage::None;
    long voyageFrame = -1;  // the frame the voyage's step began
    long crewSeen = 0;      // the looks at the deck that found the crew member standing
    long keepersSeen = 0;   // the keepers judged, over all the looks
    long stationsSeen = 0;  // the stations judged against their decks, over all the looks
};
ScreensProgress s_Screens;

void ScreensPressEscape()
{
    TouchScriptEvent down;
    down.keyCode = kScreensEscapeKey;
    down.keyDown = true;
    TouchScriptEvent up = down;
    up.frame = 2;
    up.keyDown = false;
    QueueTouchScriptEvents({down, up});
}

bool ScreensSettingsShown() { return Game::PlayBot::ObjectShown("SettingsScreen(Clone)"); }

// The load list opened by the move `open` plans, left on the screen a while and closed by its Close; false until
// it has closed.
bool ScreensLoadListVisit(PlayThroughState& state, bool (*open)(Game::PlayBot::BotMove&))
{
    ScreensLoadList& load = s_Screens.load;
    if (load.done)
        return true;
    const bool shown = Game::PlayBot::ObjectShown("LoadGame(Clone)");
    if (load.shownFrame < 0) {
        if (shown) {
            load.shownFrame = state.frame;
            state.step = "on the load list";
            ConsolePrintf("Screens: the load list open at frame %ld\n", state.frame);
        } else if (Game::PlayBot::BotMove move; load.askedFrame < 0 && HubTapReady(state) && open(move)) {
            PlayThroughPlayMove(move, state);
            load.askedFrame = state.frame;
            state.step = "opening the load list";
        } else if (load.askedFrame >= 0 && state.frame - load.askedFrame > kScreensOpenFrames) {
            state.failure = "the load button opened no load list";
        }
        return false;
    }
    if (!shown) {
        load.done = true;
        return true;
    }
    const long up = state.frame - load.shownFrame;
    if (up < kScreensSettleFrames)
        return false;
    if (HubTap("LoadGame(Clone)/Close", state, 60))
        state.step = "closing the load list";
    else if (up > kScreensSettleFrames + kScreensCloseFrames)
        state.failure = "the load list's Close took no tap";
    return false;
}

bool ScreensPlanSettingsLoad(Game::PlayBot::BotMove& move)
{
    return Game::PlayBot::PlanTapOnObject("SettingsScreen(Clone)/Game/Load", move);
}

void ScreensSettings(PlayThroughState& state)
{
    if (!s_Screens.settingsAsked) {
        ScreensPressEscape();
        s_Screens.settingsAsked = true;
        state.step = "opening the settings";
        return;
    }
    if (!ScreensSettingsShown()) {
        if (s_Screens.settingsFrame >= 0) {
            s_Screens.settingsClosed = true;
            return;
        }
        if (state.frame - s_Screens.boatFrame > kScreensOpenFrames)
            state.failure = "the Escape key opened no settings";
        return;
    }
    if (s_Screens.settingsFrame < 0)
        s_Screens.settingsFrame = s_Screens.tabFrame = state.frame;
    if (state.frame - s_Screens.tabFrame < kScreensSettleFrames)
        return;
    // Upright the settings are one page with no tabs: the load list its "Change Profile" opens instead.
    if (Game::PlayBot::ScreenUpright()) {
        if (!ScreensLoadListVisit(state, &ScreensPlanSettingsLoad) || !state.failure.empty())
            return;
    } else if (s_Screens.tab < kScreensSettingsTabs.size()) {
        const std::string tab = std::string("SettingsScreen(Clone)/") + kScreensSettingsTabs[s_Screens.tab];
        if (HubTap(tab, state, 30)) {
            state.step = "on the settings' " + std::string(kScreensSettingsTabs[s_Screens.tab]);
            ++s_Screens.tab;
            s_Screens.tabFrame = state.frame;
        }
        return;
    }
    if (HubTap("SettingsScreen(Clone)/Close", state, 60))
        state.step = "closing the settings";
}

// A drag over the water pans the view with the finger, as a player pans along the boat: the rig moves the drag's
// way, steadily, and neither up nor down.
void ScreensPanCheck(PlayThroughState& state)
{
    ScreensPan& pan = s_Screens.pan;
    if (!pan.started) {
        if (!HubTapReady(state) || !Game::PlayBot::HubCameraPlace(pan.x0, pan.y0))
            return;
        Game::PlayBot::BotMove move;
        Game::PlayBot::PlanPanDrag(-kScreensPanFraction, 20, move);
        PlayThroughPlayMove(move, state);
        pan.started = true;
        pan.lastX = pan.x0;
        state.step = "panning along the boat";
        return;
    }
    if (pan.doneFrame < 0) {
        pan.doneFrame = state.frame;
        return;
    }
    if (state.frame - pan.doneFrame < kScreensBackFrames)
        return;
    pan.checked = true;
    float x = 0, y = 0;
    Game::PlayBot::HubCameraPlace(x, y);
    ConsolePrintf("Screens: the pan moved the view from %.2f, %.2f to %.2f, %.2f (drift %.2f)\n", double(pan.x0),
                  double(pan.y0), double(x), double(y), double(pan.drift));
    if (pan.drift > kScreensPanDrift || pan.backwards || x - pan.x0 < kScreensPanLeastMove)
        state.failure = "a drag across the boat did not pan the view with the finger: it went from " +
                        std::to_string(pan.x0) + ", " + std::to_string(pan.y0) + " to " + std::to_string(x) + ", " +
                        std::to_string(y) + (pan.backwards ? ", moving back on the way" : "") + ", drifting " +
                        std::to_string(pan.drift) + " up or down";
}

// The rig under the pan's drag, every frame of it.
void ScreensWatchPan()
{
    ScreensPan& pan = s_Screens.pan;
    float x = 0, y = 0;
    if (!pan.started || pan.checked || !Game::PlayBot::HubCameraPlace(x, y))
        return;
    pan.drift = std::max(pan.drift, std::abs(y - pan.y0));
    pan.backwards = pan.backwards || x < pan.lastX - 0.001f;
    pan.lastX = x;
}

void ScreensStation(PlayThroughState& state)
{
    const std::string station = kScreensStations[s_Screens.station];
    const bool lastStill = s_Screens.openFrame < 0 && Game::PlayBot::StationScreenId() == s_Screens.lastScreen;
    if (!Game::PlayBot::StationScreenOpen() || lastStill) {
        if (s_Screens.openFrame >= 0) {
            // Closed: on to the next station once the camera is back on the boat.
            ++s_Screens.station;
            s_Screens.closedFrame = state.frame;
            s_Screens.offered = false;
            s_Screens.askedFrame = s_Screens.openFrame = -1;
            s_Screens.closing = false;
            s_Screens.pans = 0;
            return;
        }
        if (s_Screens.askedFrame < 0 && !Game::PlayBot::StationScreenOpen() &&
            state.frame - s_Screens.closedFrame >= kScreensBackFrames) {
            // A sign beyond the view's edge is panned to first, as a player pans along the boat.
            if (Game::PlayBot::BotMove pan;
                HubTapReady(state) && Game::PlayBot::PlanPanTowards(station + "/Sign", pan)) {
                if (++s_Screens.pans > kScreensMostPans) {
                    state.failure = "the " + station + "'s sign stays off the screen after " +
                                    std::to_string(kScreensMostPans) + " pans towards it";
                    return;
                }
                PlayThroughPlayMove(pan, state);
                state.step = "panning to the " + station;
                return;
            }
            // Its sign, as a player taps it (the station's point lies under its neighbours' signs).
            if (Game::PlayBot::BotMove probe;
                Game::PlayBot::PlanTapOnStation(station, probe) && HubTap(station + "/Sign", state, 30)) {
                s_Screens.askedFrame = state.frame;
                state.step = "walking to the " + station;
            }
            return;
        }
        if (s_Screens.askedFrame >= 0 && state.frame - s_Screens.askedFrame > kScreensOpenFrames)
            state.failure = "the " + station + "'s screen did not open";
        return;
    }
    // The last station's screen still on its way out.
    if (s_Screens.askedFrame < 0)
        return;
    if (s_Screens.openFrame < 0) {
        s_Screens.openFrame = state.frame;
        s_Screens.lastScreen = Game::PlayBot::StationScreenId();
        state.step = "in the " + station;
        ConsolePrintf("Screens: the %s's screen open at frame %ld: %s\n", station.c_str(), state.frame,
                      Game::PlayBot::StationScreenName().c_str());
    }
    const long open = state.frame - s_Screens.openFrame;
    if (open < kScreensSettleFrames || !HubTapReady(state))
        return;
    // A tile shop's offer is opened too, and left up a while: its upgrade button with the price.
    if (Game::PlayBot::BotMove move; !s_Screens.offered && Game::PlayBot::PlanTapOnShopTile(move)) {
        PlayThroughPlayMove(move, state);
        s_Screens.offered = true;
        s_Screens.openFrame = state.frame;
        state.step = "on the " + station + "'s offer";
        return;
    }
    // A dock whose quests are all done is left for the next: the dungeon select goes with the voyage.
    if (Game::PlayBot::BotMove move; !s_Screens.closing && Game::PlayBot::VoyageOffered()) {
        if (!Game::PlayBot::PlanTapOnVoyageStart(move)) {
            state.failure = "the " + station + "'s screen offers the voyage and its next button takes no tap";
            return;
        }
        PlayThroughPlayMove(move, state);
        s_Screens.closing = true;
        s_Screens.voyage = ScreensVoyage::Asked;
        s_Screens.voyageFrame = state.frame;
        state.step = "starting the voyage from the " + station;
        return;
    }
    if (Game::PlayBot::BotMove move; !s_Screens.closing && Game::PlayBot::PlanTapOnScreenClose(move)) {
        PlayThroughPlayMove(move, state);
        s_Screens.closing = true;
        state.step = "leaving the " + station;
        return;
    }
    if (open > kScreensSettleFrames + kScreensCloseFrames) {
        ScreensPressEscape();
        s_Screens.openFrame = state.frame - kScreensSettleFrames;
        state.step = "leaving the " + station + " by the Escape key";
    }
}

// Over every station's visit, the walks to it and the screens over the boat: the first fault ends the journey.
void ScreensLookAtDeck(PlayThroughState& state)
{
    if (state.frame % kScreensDeckEvery != 0)
        return;
    Game::PlayBot::DeckStandingSeen seen;
    const std::vector<std::string> faults =
        Game::PlayBot::FindDeckStandingFaults(kScreensUprightDegrees, kScreensStretchSlack, seen);
    s_Screens.crewSeen += seen.crew ? 1 : 0;
    s_Screens.keepersSeen += seen.keepers;
    s_Screens.stationsSeen += seen.stations;
    if (!faults.empty())
        state.failure = faults.front() + " at frame " + std::to_string(state.frame);
}

// The voyage's map left on the screen once its last bead has lit, then tapped; on once the boat has docked.
void ScreensVoyageStep(PlayThroughState& state)
{
    const long since = state.frame - s_Screens.voyageFrame;
    switch (s_Screens.voyage) {
    case ScreensVoyage::Asked:
        if (Game::PlayBot::VoyageMapWaiting()) {
            s_Screens.voyage = ScreensVoyage::OnMap;
            s_Screens.voyageFrame = state.frame;
            state.step = "on the voyage's map";
            ConsolePrintf("Screens: the voyage's map waiting at frame %ld\n", state.frame);
        } else if (since > kScreensVoyageFrames) {
            state.failure = "the voyage's map did not come up";
        }
        return;
    case ScreensVoyage::OnMap:
        if (since >= kScreensSettleFrames) {
            Game::PlayBot::BotMove move;
            Game::PlayBot::PlanTapOnScreenMiddle(move);
            move.what = "tap on the voyage's map";
            PlayThroughPlayMove(move, state);
            s_Screens.voyage = ScreensVoyage::Tapped;
            s_Screens.voyageFrame = state.frame;
            state.step = "rowing to the next dock";
        }
        return;
    case ScreensVoyage::Tapped:
        if (!Game::PlayBot::VoyageUnderWay() && Game::PlayBot::HubTakesTouches()) {
            s_Screens.voyage = ScreensVoyage::Docked;
            ConsolePrintf("Screens: docked at the next dock at frame %ld\n", state.frame);
        } else if (since > kScreensVoyageFrames) {
            state.failure = "the boat did not dock after its map was tapped";
        }
        return;
    case ScreensVoyage::None:
    case ScreensVoyage::Docked:
        return;
    }
}

void JourneyScreensTurn(const PlayThroughOptions&, PlayThroughState& state)
{
    if (state.scene != "Overworld")
        return;
    ScreensLookAtDeck(state);
    ScreensWatchPan();
    if (TouchScriptHasPendingEvents() || !state.failure.empty())
        return;
    if (!s_Screens.leftTitle) {
        // The title menu stands a while before its load list and "Continue".
        if (state.frame < kScreensSettleFrames)
            return;
        // Upright the boat has no title menu: it takes touches at once.
        if (Game::PlayBot::HubTakesTouches()) {
            s_Screens.leftTitle = true;
            return;
        }
        // The title's "Continue" once the load list has closed and its Close's pause is over.
        if (!ScreensLoadListVisit(state, &Game::PlayBot::PlanTapOnTitleLoad) || !HubTapReady(state))
            return;
        Game::PlayBot::BotMove move;
        if (Game::PlayBot::PlanTapOnTitleStart(move)) {
            PlayThroughPlayMove(move, state);
            s_Screens.leftTitle = true;
            state.step = "leaving the title menu";
        }
        return;
    }
    if (s_Screens.station == kScreensStations.size() && s_Screens.voyage != ScreensVoyage::None &&
        s_Screens.voyage != ScreensVoyage::Docked) {
        ScreensVoyageStep(state);
        return;
    }
    if (!Game::PlayBot::HubTakesTouches() && !ScreensSettingsShown() && !Game::PlayBot::StationScreenOpen())
        return;
    if (s_Screens.boatFrame < 0) {
        s_Screens.boatFrame = state.frame;
        state.step = "on the boat";
    }
    if (state.frame - s_Screens.boatFrame < kScreensSettleFrames)
        return;
    if (!s_Screens.settingsClosed) {
        ScreensSettings(state);
        return;
    }
    if (!s_Screens.pan.checked) {
        ScreensPanCheck(state);
        return;
    }
    if (s_Screens.station < kScreensStations.size()) {
        ScreensStation(state);
        return;
    }
    if (s_Screens.lastFrame < 0) {
        s_Screens.lastFrame = state.frame;
        state.step = "back on the boat";
        ConsolePrintf(
            "Screens: the deck looked at over the visits, the crew member standing in %ld looks, %ld "
            "keepers and %ld stations judged\n",
            s_Screens.crewSeen, s_Screens.keepersSeen, s_Screens.stationsSeen);
        // Looks that never found the crew member out of bed, or no keeper or station, held nothing.
        if (s_Screens.crewSeen == 0 || s_Screens.keepersSeen == 0 || s_Screens.stationsSeen == 0)
            state.failure = "the deck's looks found no crew member out of bed, no keeper or no station";
    }
}

bool JourneyScreensDone(const PlayThroughOptions&, const PlayThroughState& state)
{
    return s_Screens.lastFrame >= 0 && state.frame - s_Screens.lastFrame >= kScreensSettleFrames;
}

}  // namespace

extern const PlayThroughJourney kPlayThroughJourneyScreens;
const PlayThroughJourney kPlayThroughJourneyScreens = {
    "screens", &JourneyScreensTurn, &JourneyScreensDone,
    "the boat's screens one after the other: the title, the boat, the settings' tabs, a pan along the boat, every "
    "station's screen (and the voyage's map from a dock done)",
    "--profile Debug_MidJail --skip-lessons --max-frames 20000 --layout-check"};
