#pragma once
// The play-through bot: what a player looks at and where a player's finger goes. It reads the board and the scene
// through the engine's script classes and answers a plan of touches in screen pixels (origin lower left) that the
// play-through driver (Tools/PlayThrough) feeds through the platform layer's touch table; it never calls the
// board's own code to move anything.
//
// The board move: every line (GridY rows, GridX columns, at most 14) shifted by every amount (at most 7 a line)
// is tried on a copy of the tile types, the runs of three or more (Wild joins any type, specials none) scored by
// their tiles, with the preferred types (keys for a chest, swords and staffs for a monster) counted thrice. The
// best shift (the first of equal scores, lines rows first, shifts nearest first) is played as a finger down on
// the line's middle tile, moves of k tile sizes at even steps over the drag's frames, and a finger up.
#include <cstdint>
#include <string>
#include <vector>

namespace VexilEngine {
struct GameObject;
struct Transform;
}  // namespace VexilEngine

namespace Game::PlayBot {

enum class BotPhase : int32_t { Began = 0, Moved = 1, Ended = 3 };

// One touch of a plan: fed before the input step of the plan's frame `frame` (0: the next frame).
struct BotTouch {
    int32_t frame = 0;
    int32_t finger = 0;
    BotPhase phase = BotPhase::Began;
    float x = 0;
    float y = 0;
};

struct BotMove {
    std::vector<BotTouch> touches;
    // What the move is, for the driver's last-state line: "row 2 by -3 (9 tiles)".
    std::string what;
};

// What the bot prefers on the board now.
enum class BotTarget : int32_t { Anything = 0, Chest = 1, Monster = 2 };

// A line shift of a board of types (x + y * width, TileType values); the shifted board's score and its matched
// tile count. Rows are lines 0..height-1, columns lines height..height+width-1; a shift moves each tile `shift`
// cells up the line (right or up), wrapping.
struct BotShift {
    int32_t line = -1;
    int32_t shift = 0;
    int32_t matched = 0;
    int32_t score = 0;
};
// The best shift of the board; line -1 when no shift makes a match. Plain data: the tests call it directly.
BotShift FindBestShift(const std::vector<int32_t>& types, int32_t width, int32_t height, BotTarget target);
// The tiles in runs of three or more of the board (rows, then columns), each counted once.
int32_t CountMatchedTiles(const std::vector<int32_t>& types, int32_t width, int32_t height,
                          std::vector<bool>* matched = nullptr);

// Plays as a profile past the lessons (the tutorial's switch, TutorialBase::IgnoreTutorials): a journey that starts
// after the tutorial, on a fresh profile, until the canned profiles hold one that has done them.
void SkipLessons(bool skip);

// The loaded scene's name ("" before the first level).
std::string SceneName();
// Whether the game lays its screens out upright (the screen narrower than it is high).
bool ScreenUpright();
// Whether the scene has a board at rest: every cell filled, no line sliding, no match resolving.
bool BoardAtRest();
// The board's tile types as letters (a line per row, bottom first; "" without a board), to tell whether a move was
// taken.
std::string BoardLetters();
// The board's move, dragging over dragFrames frames; false (move empty) when the board is not at rest or no shift
// matches.
bool PlanBoardMove(int32_t dragFrames, BotMove& move);
// A tap of the first spell tile on the board; false when there is none or the board is not at rest.
bool PlanSpellTap(BotMove& move);
// Whether the run's end screen is up with its tally played out (the distance and the quests shown, the way out
// waiting for a tap).
bool EndScreenShown();
// The first active game object of the scene named `name` (its name alone, or a path "Parent/Child" as
// GameObject.Find takes it), and whether one is shown.
bool ObjectShown(const std::string& name);
// A tap (finger down, up two frames later) on the object named `name`: on its collider's middle when it has one,
// else on its place, through the enabled camera of the highest depth that draws its layer; false (move empty) when
// no such object is shown or no camera draws it, or the point lies off the screen.
bool PlanTapOnObject(const std::string& name, BotMove& move);
// A tap at a screen pixel (origin lower left).
void PlanTapAt(float x, float y, BotMove& move);
// What the scene shows, as text to hash: a line per active game object (its name, place, turn and scale to 1/1024),
// the lines sorted so that the engine's object order does not count.
std::string SceneState();
// The live profile's JSON as the store writes it ("" without a profile), to tell a profile reloaded from its save
// from the one that was saved.
std::string ProfileJson();

// The tutorial as a player sees it. Whether a lesson is in the scene (its TutorialBase), and whether one of its
// speakers is on screen with a line (a tap jumps the letters and shortens the reading wait).
bool LessonAlive();
bool LessonSpeaking();
// Whether the profile has done lesson n (as the game asks it: recorded, in memory or on disk).
bool LessonDone(int32_t lesson);
// The tile the slide lesson points at ("Tile_9", "Tile_12") once it answers a finger: the lesson's occluder off
// and the tile's collider on; "" otherwise.
std::string LessonTargetTile();
// Whether the game takes touches now (the input manager's ForceNoInput off; true in a scene without one).
bool InputAccepted();
// The drag of the row of the tile named `name`, the finger down on that tile: the row's best shift (a match, the
// preferred types first), else one tile to the right; false when the tile or the board is not there.
bool PlanTileRowDrag(const std::string& name, int32_t dragFrames, BotMove& move);
// A tap on the screen's middle (where a lesson's occluder takes it).
void PlanTapOnScreenMiddle(BotMove& move);
// Whether the boat takes a player's touches: the hub loaded, its title menu gone and input on.
bool HubTakesTouches();
// A tap on the title menu's start button ("Begin", "Continue") while the menu waits for it.
bool PlanTapOnTitleStart(BotMove& move);
// A tap on the title menu's load button (the profiles' screen over the title) while the menu waits for a tap.
bool PlanTapOnTitleLoad(BotMove& move);
// A tap on the boat's station of the tag ("Helm", "Smithy", ...) when no station's screen is open and the crew
// member is not on the way.
bool PlanTapOnStation(const std::string& tag, BotMove& move);
// A drag across the boat's lower water, as a player pans the view: the finger moves `fraction` of the screen's
// width (negative: to the left, the view moving right) over `frames` frames, at a fifth of the screen's height.
void PlanPanDrag(float fraction, int32_t frames, BotMove& move);
// The pan that brings the shown object of the name (a station's sign) towards the screen's middle when it stands
// off the screen or within a twentieth of its width of an edge: a drag of up to a third of the screen's width;
// false when the object is on the screen (or not there).
bool PlanPanTowards(const std::string& name, BotMove& move);
// Where the hub's camera rig ("CameraParent") stands in the world; false without one.
bool HubCameraPlace(float& x, float& y);
// A tap on the open dungeon select's start button.
bool PlanTapOnDungeonStart(BotMove& move);
// The way out of the run's end: the end screen's return (or collect) button once its tally is shown, then on the
// reward screen its prize to open while it waits for a tap, else its return button; false while none waits.
bool PlanTapOnRunExit(BotMove& move);
// Whether every cell holds a settled tile and the board lines three or more up (the runs as FindBestShift scores
// them): a match is on the board that the matcher has not taken yet.
bool BoardHoldsMatch();
// The reward screen's treasure bar slid open: its thumb dragged from where it stands past the bar's end over
// dragFrames frames, once the bar has grown in; false (move empty) while no bar with closed locks waits.
bool PlanTreasureSlide(int32_t dragFrames, BotMove& move);

// The screen's layout as a player reads it: every shown text (a distance-field or bitmap text with letters, not
// faded out) in the screen's pixels of the camera that draws it (the toolkit's cameras brought up to date as a
// frame's drawing does), against the screen, the button or panel it is laid out in and the texts beside it. A
// text's button is its parent or grandparent below its screen (the nearest spawned prefab above it) with a collider
// on (the tap target, on it or on a child of its own) whose sprites together hold the text's middle. Otherwise its
// panel is the smallest shown sprite of its ancestors and their own children, up to the text's screen, that holds
// the text's middle and is larger than the text, and the text is held to the panel's inner area: the sprite less
// the frame round its picture, a band of 8% of the picture's shorter side out to the line drawn round its face (a
// button's face, a sprite on or under a tap target, keeps its whole rectangle). A text reaching no more than
// `slack` pixels into the screen is not shown and not judged; one partly off it, one reaching `slack` pixels past
// its button or its panel's inner area, and two texts of different words of one screen whose boxes cross by more
// than three times `slack` each way (the boxes hold the letters' padding) are faults. So are the icons a player
// reads with the labels: a shown sprite of the player bar partly off the screen, and one on a button (its parent,
// grandparent or great-grandparent below its screen that takes taps and shows a larger sprite crossing it, the
// largest its face) reaching `slack` pixels past the button's face. And the player bar, drawn over every screen, is
// held off the framed panels' frames: one of its icons or numbers reaching `slack` pixels into a framed panel (the
// art's "*Panel*" or "*_Back" picture, not a button's face) and not within its inner area is a fault.
struct LayoutRect {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};
struct LayoutFault {
    std::string screen;   // the scene and the screen object the text belongs to: "Overworld: Tavern(Clone)"
    std::string object;   // the text's path from its root
    std::string text;     // its words, a line's breaks as " / "; an icon's "(sprite <its picture's name>)"
    std::string problem;  // "leaves the screen", "leaves its button <path>", "crosses the frame of its panel <path>",
                          // "overlaps <path> \"<words>\"", "reads <ratio>:1 against its face <path>",
                          // "crosses the frame of the panel <path>" (the bar's)
    LayoutRect rect;      // the text's letters (the icon's picture)
    LayoutRect frame;     // what it leaves or overlaps
};
std::vector<LayoutFault> FindLayoutFaults(float slack);
// The letters' box of the distance-field text on the object, in the pixels of the camera that draws it, measured as
// the layout check measures it; false when the object shows no such text (hidden, faded out, no letters).
bool ShownTextRect(VexilEngine::GameObject* object, LayoutRect& rect);
// An object's path from its root, its names joined by "/": how the checks' faults name what they found.
std::string ObjectPath(VexilEngine::Transform* transform);
// The crew member and the keepers on the boat's deck as they stand: the crew member, once out of bed, upright (his
// sprite's up within `degrees` of the world's) and over the deck nearest his feet, each keeper within his stretch
// of deck (his place along the deck between his bounds) and on the deck he walks (the hull or the upper deck,
// whichever's top is nearer his feet), `slack` either way; and each station of the boat's decks over its deck: its
// stall (the sign it is tapped on) and the point the crew member walks to, both within the span of the deck whose
// top is nearest them. One line for each that is not, naming him (or it) and what he does; none when no boat is
// loaded. `seen` tells whom it judged: the crew member (awake and shown), and how many keepers and stations.
struct DeckStandingSeen {
    bool crew = false;
    int32_t keepers = 0;
    int32_t stations = 0;
};
std::vector<std::string> FindDeckStandingFaults(float degrees, float slack, DeckStandingSeen& seen);
// A tap on the open station screen's way out (its "CloseButton", "Close" or, for the dungeon select, "Back"
// button) while it takes touches; false (move empty) when no screen is open or none is shown.
bool PlanTapOnScreenClose(BotMove& move);
// A tap on the open tile shop's first tile that takes one (its offer and the upgrade button with its price come
// up); false (move empty) when no tile shop is open or none takes a tap.
bool PlanTapOnShopTile(BotMove& move);
// Whether the open dungeon select's next button starts the voyage to the next dock (every quest of the dock done,
// the boat not flown), and a tap on it while it takes one; false (move empty) otherwise.
bool VoyageOffered();
bool PlanTapOnVoyageStart(BotMove& move);
// The voyage's map as a player waits on it: shown (it has come up and its last bead has lit, so that a tap goes on),
// and whether the boat is under way (its anchor up: from the strokes out until the anchor drops at the next dock).
bool VoyageMapWaiting();
bool VoyageUnderWay();
// Whether a station's screen is open on the boat, its object's name ("" when none is) and its object's
// instance id (0 when none is), which tells a screen opened anew from one still on its way out.
bool StationScreenOpen();
std::string StationScreenName();
int32_t StationScreenId();

}  // namespace Game::PlayBot
