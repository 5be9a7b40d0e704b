/*
 * Turns the running game's scene into planned touches and answers questions about that scene. A
 * planner looks up live objects, checks that they can take a touch and fills a BotMove with
 * touches stamped by frame offset, plus a text saying what the move does; nothing here sends the
 * touches. The board part works on a plain list of tile types, so scoring and searching need no
 * scene, and PlanBoardMove joins the two by reading the grid, finding the best shift and turning
 * it into a drag. Planners that return a bool clear the move first and leave it without touches
 * when they return false. The functions share no state of their own beyond the game's singletons
 * and static fields, so an answer holds for the moment it was asked.
 */
#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/ScreenLayout.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Effects/TwentyEndLevel.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Hub/Screens/TileUpgradeShop.h"
#include "Game/Hub/Screens/UpgradePanels.h"
#include "Game/Hub/Voyage/Progressor.h"
#include "Game/Hub/Voyage/TheMap.h"
#include "Game/Profile/Player/TreasureUnlockBar.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/RewardScreen.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/Tutorial/TutorialSayer.h"
#include "Game/Run/RunLessons.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Game::PlayBot {

using VexilEngine::Camera;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace {

// The run rules treat two types apart: a wild joins a run of another type, while a special joins
// no run at all.
constexpr int32_t kBotWild = int32_t(TileType::Wild);
constexpr int32_t kBotSpecial = int32_t(TileType::Special);

bool BotMatchable(int32_t type) { return type != int32_t(TileType::None) && type != kBotSpecial; }

// The type a run of cells shares (Wild joins any); 0 when they share none.
int32_t BotRunType(int32_t runType, int32_t type)
{
    // Zero doubles as the answer for no shared type, so a cell that can't match ends the run here
    // before the wild rules are tried.
    if (!BotMatchable(type))
        return 0;
    // A run made of wilds so far has no type of its own yet and takes that of the next cell.
    // Another wild leaves it wild.
    if (runType == kBotWild)
        return type;
    if (type == kBotWild || type == runType)
        return runType;
    return 0;
}

// Marks the runs of three or more along one line of cells (their indices into the board).
void BotMarkLine(const std::vector<int32_t>& types, const std::vector<int32_t>& cells, std::vector<bool>& matched,
                 std::vector<int32_t>& runTypes)
{
    // Tries a run from each cell of the line in turn and grows it as far as one type can be
    // shared. The flags in matched are set and never cleared, so calls for several lines add up in
    // the same vectors.
    const size_t count = cells.size();
    size_t start = 0;
    while (start < count) {
        int32_t shared = types[size_t(cells[start])];
        if (!BotMatchable(shared)) {
            ++start;
            continue;
        }
        // end stays one past the last cell of the run, so end - start is its length.
        size_t end = start + 1;
        while (end < count) {
            const int32_t next = BotRunType(shared, types[size_t(cells[end])]);
            if (next == 0)
                break;
            // The shared type can settle late: for wild, wild, key it is wild for two cells and
            // becomes key at the third, and the whole run is then marked as key.
            shared = next;
            ++end;
        }
        if (end - start >= 3)
            for (size_t i = start; i < end; ++i) {
                matched[size_t(cells[i])] = true;
                runTypes[size_t(cells[i])] = shared;
            }
        // The next try starts one cell further, not at end, because a wild can belong to two runs.
        // In A A W B B the first run is A A W, and the run W B B is found only by starting again
        // at the wild. Its type in runTypes is then overwritten with B.
        ++start;
    }
}

// Weighs one matched tile by the type of its run, not by the tile's own type, so a wild inside a
// run of keys weighs three for a chest just as the keys do.
int32_t BotTypeWeight(int32_t type, BotTarget target)
{
    if (target == BotTarget::Chest && type == int32_t(TileType::Key))
        return 3;
    if (target == BotTarget::Monster && (type == int32_t(TileType::Sword) || type == int32_t(TileType::Staff)))
        return 3;
    return 1;
}

// Marks every tile of a run of three or more along each row, then each column, with its run's type.
void BotMarkBoard(const std::vector<int32_t>& types, int32_t width, int32_t height, std::vector<bool>& matched,
                  std::vector<int32_t>& runTypes)
{
    // One buffer of cell indices serves both passes. Columns go second, so a cell lying in a row
    // run and a column run keeps the type of the column run.
    std::vector<int32_t> cells;
    for (int32_t y = 0; y < height; ++y) {
        cells.clear();
        for (int32_t x = 0; x < width; ++x)
            cells.push_back(x + y * width);
        BotMarkLine(types, cells, matched, runTypes);
    }
    for (int32_t x = 0; x < width; ++x) {
        cells.clear();
        for (int32_t y = 0; y < height; ++y)
            cells.push_back(x + y * width);
        BotMarkLine(types, cells, matched, runTypes);
    }
}

// Adds up the weights of the matched cells, counting a cell once even where a row and a column
// cross. With a chest as target, three keys and a separate run of four swords give 3 * 3 + 4 * 1 =
// 13, with matchedCount at 7.
int32_t BotScore(const std::vector<int32_t>& types, int32_t width, int32_t height, BotTarget target,
                 int32_t& matchedCount)
{
    std::vector<bool> matched(types.size(), false);
    std::vector<int32_t> runTypes(types.size(), 0);
    BotMarkBoard(types, width, height, matched, runTypes);
    matchedCount = 0;
    int32_t score = 0;
    for (size_t i = 0; i < types.size(); ++i)
        if (matched[i]) {
            ++matchedCount;
            score += BotTypeWeight(runTypes[i], target);
        }
    return score;
}

// The board's tile types now (x + y * width), false when a cell is empty or a tile is on its way.
bool BotReadBoard(TheGrid* grid, std::vector<int32_t>& types)
{
    // The list gets its full size before any tile is looked at. When the read stops early, the
    // cells not yet reached stay 0, so the contents are of use only after a true result.
    types.assign(size_t(grid->GridX * grid->GridY), 0);
    for (int32_t y = 0; y < grid->GridY; ++y)
        for (int32_t x = 0; x < grid->GridX; ++x) {
            Tile* tile = grid->GetTileAt(x, y);
            // One missing, moving or dying tile spoils the whole read, since a shift worked out
            // from a half-settled board could be wrong by the time the finger moves.
            if (!Alive(tile) || tile->AcquiringPosition || tile->dying)
                return false;
            types[size_t(x + y * grid->GridX)] = int32_t(tile->TileType);
        }
    return true;
}

// A world point's screen pixel under the main camera (origin lower left).
bool BotScreenPoint(Vector3 world, float& x, float& y)
{
    Camera* camera = Camera::get_main();
    if (!Alive(camera))
        return false;
    // Viewport coordinates run from 0 to 1 across the view, so 0.25 on a screen 1200 pixels wide
    // becomes pixel 300. Points outside the view are converted too and give pixels off the screen.
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    x = viewport.x * float(VexilEngine::Screen::get_width());
    y = viewport.y * float(VexilEngine::Screen::get_height());
    return true;
}

// A finger down at one world point, moved at even steps over the drag's frames to another and up there.
bool BotPlanDrag(Vector3 from, Vector3 to, int32_t dragFrames, BotMove& move)
{
    // Both ends are converted before a touch is added, so a missing camera leaves the move as it
    // was.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!BotScreenPoint(from, x0, y0) || !BotScreenPoint(to, x1, y1))
        return false;
    // At least one step keeps the division below valid when dragFrames is zero or negative.
    const int32_t frames = std::max(dragFrames, 1);
    // The finger goes down on frame 0, moves on frames 1 to frames and lifts on frames + 1. With
    // 20 frames from x 100 to x 300, frame 5 is at 150. The last move already reaches the end
    // point, so the finger lifts without a jump.
    move.touches.push_back({0, 0, BotPhase::Began, x0, y0});
    for (int32_t i = 1; i <= frames; ++i) {
        const float t = float(i) / float(frames);
        move.touches.push_back({i, 0, BotPhase::Moved, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
    }
    move.touches.push_back({frames + 1, 0, BotPhase::Ended, x1, y1});
    return true;
}

}  // namespace

// Counts the cells lying in runs on the board as given, without shifting anything. The list must
// hold width * height types, which isn't checked here. matched may be null; otherwise it receives
// one flag for each cell.
int32_t CountMatchedTiles(const std::vector<int32_t>& types, int32_t width, int32_t height, std::vector<bool>* matched)
{
    std::vector<bool> marks(types.size(), false);
    std::vector<int32_t> runTypes(types.size(), 0);
    BotMarkBoard(types, width, height, marks, runTypes);
    if (matched != nullptr)
        *matched = marks;
    return int32_t(std::count(marks.begin(), marks.end(), true));
}

namespace {

// The best shift of one line of the board into best (kept when no shift of the line scores more).
void BotBestShiftOfLine(const std::vector<int32_t>& types, int32_t width, int32_t height, BotTarget target,
                        int32_t line, BotShift& best)
{
    const bool row = line < height;
    const int32_t length = row ? width : height;
    std::vector<int32_t> shifted;
    // Shifts nearest first: +1, -1, +2, -2, ... each cell once.
    for (int32_t step = 1; step < length; ++step) {
        // For a line of six, steps 1 to 5 give +1, -1, +2, -2, +3. Since the line wraps round,
        // these are all its distinct shifts, and a shift of +4 would be the same as -2.
        const int32_t shift = (step % 2 == 1) ? (step + 1) / 2 : -(step / 2);
        // Each try starts from the untouched board and reads from types, so earlier shifts don't
        // pile up and no cell is overwritten before it is copied.
        shifted = types;
        for (int32_t i = 0; i < length; ++i) {
            // The remainder of a negative number is negative in C++, hence the added length. For
            // cell 0, shift -2 and length 6 it is -2, then 4, so the tile wraps to the far end.
            const int32_t to = ((i + shift) % length + length) % length;
            const int32_t fromCell = row ? i + line * width : (line - height) + i * width;
            const int32_t toCell = row ? to + line * width : (line - height) + to * width;
            shifted[size_t(toCell)] = types[size_t(fromCell)];
        }
        int32_t matched = 0;
        const int32_t score = BotScore(shifted, width, height, target, matched);
        // A shift must beat the best so far outright. On a tie the one found first stays, which is
        // the shorter drag within a line and the lower line number between lines.
        if (matched > 0 && score > best.score) {
            best.line = line;
            best.shift = shift;
            best.matched = matched;
            best.score = score;
        }
    }
}

}  // namespace

// Tries the lines one after another and carries the same best through them, so the result is the
// top score of the whole board.
BotShift FindBestShift(const std::vector<int32_t>& types, int32_t width, int32_t height, BotTarget target)
{
    BotShift best;
    // A size that doesn't fit the list returns the untouched BotShift. PlanBoardMove reads a
    // negative line as no move found.
    if (width <= 0 || height <= 0 || types.size() != size_t(width * height))
        return best;
    for (int32_t line = 0; line < height + width; ++line)
        BotBestShiftOfLine(types, width, height, target, line, best);
    return best;
}

// The flag is static in the game's tutorial code, so it isn't tied to one lesson or scene and
// holds until it is set again.
void SkipLessons(bool skip) { TutorialBase::IgnoreTutorials = skip; }

std::string SceneName()
{
    // The engine's string can be null, which becomes an empty name.
    Transil::String* name = VexilEngine::Application::get_loadedLevelName();
    return name != nullptr ? Transil::String::ToUtf8(name) : std::string();
}

bool ScreenUpright() { return ScreenLayout::Portrait(); }

// Answers whether a drag can be planned now. The grid must exist with a real size, matching must
// be allowed, no HexlyScroller may be alive, and every cell must hold a settled tile.
bool BoardAtRest()
{
    TheGrid* grid = TheGrid::Get();
    if (!Alive(grid) || grid->TileArray == nullptr || grid->GridX <= 0 || grid->GridY <= 0)
        return false;
    if (!MatchPreventionSemaphore::AreMatchesAllowed() || Alive(Object::FindObjectOfType<HexlyScroller>()))
        return false;
    // The types are read just for the check that comes with reading them; the list itself is
    // dropped.
    std::vector<int32_t> types;
    return BotReadBoard(grid, types);
}

// Writes the board as text for a reader, row 0 first and one line for each row. Unlike
// BotReadBoard it accepts missing tiles, so it can also show a board that is still moving.
std::string BoardLetters()
{
    TheGrid* grid = TheGrid::Get();
    if (!Alive(grid) || grid->TileArray == nullptr)
        return std::string();
    std::string letters;
    for (int32_t y = 0; y < grid->GridY; ++y) {
        for (int32_t x = 0; x < grid->GridX; ++x) {
            Tile* tile = grid->GetTileAt(x, y);
            static const char kLetters[] = "0SFKXCPT*";
            const int32_t type = Alive(tile) ? int32_t(tile->TileType) : 0;
            // Wild is tested before the table is used. Other types up to the special one pick
            // their letter by hundreds, so 300 gives K, and a type that is no multiple of 100
            // gives a question mark. A missing tile counts as type 0.
            letters += type == kBotWild ? 'W' : (type % 100 == 0 && type <= kBotSpecial) ? kLetters[type / 100] : '?';
        }
        letters += '\n';
    }
    return letters;
}

// Plans the drag that matches the most tiles, whatever their type. It reads the board, picks the
// shift with FindBestShift, chooses a tile to hold and turns the shift into a distance in the
// world.
bool PlanBoardMove(int32_t dragFrames, BotMove& move)
{
    move = BotMove();
    if (!BoardAtRest())
        return false;
    TheGrid* grid = TheGrid::Get();
    std::vector<int32_t> types;
    // The result can be ignored because BoardAtRest has just read the same board with success.
    BotReadBoard(grid, types);
    const BotShift best = FindBestShift(types, grid->GridX, grid->GridY, BotTarget::Anything);
    // No single shift makes a match, so there is nothing to drag.
    if (best.line < 0)
        return false;
    const bool row = best.line < grid->GridY;
    // The finger goes down on the line's tile nearest the middle that is no special (a special is tapped, not
    // dragged).
    const int32_t length = row ? grid->GridX : grid->GridY;
    Tile* grab = nullptr;
    for (int32_t offset = 0; offset < length && grab == nullptr; ++offset) {
        // Walks outwards from the middle: for a line of six the order is 3, 2, 4, 1, 5, 0. The
        // added length and the remainder keep the index inside the line.
        const int32_t i = (length / 2 + ((offset % 2 == 0) ? offset / 2 : -(offset + 1) / 2) + length) % length;
        Tile* tile = row ? grid->GetTileAt(i, best.line) : grid->GetTileAt(best.line - grid->GridY, i);
        if (Alive(tile) && tile->TileType != TileType::Special)
            grab = tile;
    }
    // The line holds nothing but specials, so there is no tile to drag it by.
    if (grab == nullptr)
        return false;
    const Vector3 from = grab->get_transform()->get_position();
    // A shift counts cells, so it is multiplied by the tile size to get the drag's length. A
    // negative shift drags towards lower x for a row or lower y for a column.
    const float reach = float(best.shift) * grid->TileSize;
    const Vector3 to{from.x + (row ? reach : 0.0f), from.y + (row ? 0.0f : reach), from.z};
    if (!BotPlanDrag(from, to, dragFrames, move))
        return false;
    char text[96];
    std::snprintf(text, sizeof(text), "%s %d by %d (%d tiles)", row ? "row" : "column",
                  row ? best.line : best.line - grid->GridY, best.shift, best.matched);
    move.what = text;
    return true;
}

// Plans a tap on the first spell tile, searching row by row from row 0. The board must be at rest,
// so the tile is still where the tap lands.
bool PlanSpellTap(BotMove& move)
{
    move = BotMove();
    if (!BoardAtRest())
        return false;
    TheGrid* grid = TheGrid::Get();
    for (int32_t y = 0; y < grid->GridY; ++y)
        for (int32_t x = 0; x < grid->GridX; ++x) {
            Tile* tile = grid->GetTileAt(x, y);
            if (!Alive(tile) || !Alive(tile->GetComponent<SpellTile>()))
                continue;
            float sx = 0, sy = 0;
            // This fails when there is no main camera, which would be the same for any other tile,
            // so the search ends here.
            if (!BotScreenPoint(tile->get_transform()->get_position(), sx, sy))
                return false;
            move.touches.push_back({0, 0, BotPhase::Began, sx, sy});
            move.touches.push_back({2, 0, BotPhase::Ended, sx, sy});
            char text[64];
            std::snprintf(text, sizeof(text), "spell at %d,%d", x, y);
            move.what = text;
            return true;
        }
    return false;
}

namespace {

// An object that is missing and one that is inactive both give null, so callers need a single null
// test.
GameObject* BotShownObject(const std::string& name)
{
    GameObject* object = GameObject::Find(Transil::String::New(name));
    return Alive(object) && object->get_activeInHierarchy() ? object : nullptr;
}

// The enabled camera of the highest depth whose culling mask holds the layer.
Camera* BotCameraOfLayer(int32_t layer)
{
    const int32_t count = Camera::get_allCamerasCount();
    if (count <= 0)
        return nullptr;
    Transil::Array<Camera*>* cameras = Transil::Array<Camera*>::New(count);
    Camera::GetAllCameras(cameras);
    Camera* best = nullptr;
    for (int32_t i = 0; i < cameras->Length(); ++i) {
        Camera* camera = (*cameras)[i];
        // The culling mask holds one bit for each layer: layer 5 is the bit of value 32. A camera
        // without that bit doesn't draw the object, and a tap worked out through it would land in
        // the wrong place.
        if (!Alive(camera) || !camera->get_isActiveAndEnabled() || (camera->get_cullingMask() & (1 << layer)) == 0)
            continue;
        // Of two cameras at the same depth the first in the list stays.
        if (best == nullptr || camera->get_depth() > best->get_depth())
            best = camera;
    }
    return best;
}

}  // namespace

bool ObjectShown(const std::string& name) { return BotShownObject(name) != nullptr; }

// Holds the finger still from frame 0 to frame 2. It clears the move and writes its own text, so a
// caller that wants another text must set it afterwards.
void PlanTapAt(float x, float y, BotMove& move)
{
    move = BotMove();
    move.touches.push_back({0, 0, BotPhase::Began, x, y});
    move.touches.push_back({2, 0, BotPhase::Ended, x, y});
    char text[64];
    std::snprintf(text, sizeof(text), "tap at %.0f,%.0f", double(x), double(y));
    move.what = text;
}

namespace {

// A tap on the object's collider's middle (else its place) through the camera that draws its layer.
bool BotPlanTap(GameObject* object, const std::string& what, BotMove& move)
{
    move = BotMove();
    // Null is accepted on purpose: callers pass the result of BotShownObject or BotTappableObject
    // straight in.
    if (object == nullptr)
        return false;
    Camera* camera = BotCameraOfLayer(object->get_layer());
    if (camera == nullptr)
        return false;
    // A collider's middle can lie away from the object's own position, and it is the collider that
    // a touch has to hit. The position serves when there is no enabled collider.
    Vector3 world = object->get_transform()->get_position();
    VexilEngine::Collider* collider = object->GetComponent<VexilEngine::Collider>();
    if (Alive(collider) && collider->get_enabled())
        world = collider->get_bounds().get_center();
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    // A point behind the camera or outside its view can't be tapped, so the plan fails instead of
    // giving a pixel off the screen.
    if (viewport.z < 0 || viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1)
        return false;
    PlanTapAt(viewport.x * float(VexilEngine::Screen::get_width()),
              viewport.y * float(VexilEngine::Screen::get_height()), move);
    // Set after PlanTapAt, which has just written the bare coordinates here.
    move.what = what;
    return true;
}

}  // namespace

bool PlanTapOnObject(const std::string& name, BotMove& move)
{
    return BotPlanTap(BotShownObject(name), "tap on " + name, move);
}

// The screen counts as shown only once m_Tally is null. Until then an active end screen still
// answers false, and PlanTapOnRunExit plans no tap on its button.
bool EndScreenShown()
{
    TwentyEndLevel* screen = Object::FindObjectOfType<TwentyEndLevel>();
    return Alive(screen) && screen->get_gameObject()->get_activeInHierarchy() && screen->m_Tally == nullptr;
}

// Describes each active object by its name, position, rotation and scale, one line apiece, so that
// two states can be compared as text.
std::string SceneState()
{
    std::vector<std::string> lines;
    Transil::Array<GameObject*>* objects = Object::FindObjectsOfType<GameObject>();
    if (objects != nullptr)
        for (int32_t i = 0; i < objects->Length(); ++i) {
            GameObject* object = (*objects)[i];
            if (!Alive(object) || !object->get_activeInHierarchy())
                continue;
            VexilEngine::Transform* transform = object->get_transform();
            const Vector3 p = transform->get_position();
            const VexilEngine::Quaternion q = transform->get_rotation();
            const Vector3 s = transform->get_lossyScale();
            // Rounds to whole 1024ths, so 1.25 becomes 1280 and tiny differences in floating point
            // mostly vanish from the text.
            auto fixed = [](float value) { return long(std::lround(double(value) * 1024.0)); };
            char text[256];
            std::snprintf(text, sizeof(text), " %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", fixed(p.x), fixed(p.y),
                          fixed(p.z), fixed(q.x), fixed(q.y), fixed(q.z), fixed(q.w), fixed(s.x), fixed(s.y),
                          fixed(s.z));
            lines.push_back(Transil::String::ToUtf8(object->get_name()) + text);
        }
    // The engine promises no order for the objects it finds. Sorting makes the same scene give the
    // same text.
    std::sort(lines.begin(), lines.end());
    std::string state;
    for (const std::string& line : lines)
        state += line + '\n';
    return state;
}

bool LessonAlive() { return Alive(Object::FindObjectOfType<TutorialBase>()); }

// A lesson can be alive without saying anything, so this looks for a sayer that is visible now,
// where LessonAlive asks for the lesson itself.
bool LessonSpeaking()
{
    Transil::Array<TutorialSayer*>* sayers = Object::FindObjectsOfType<TutorialSayer>();
    if (sayers != nullptr)
        for (TutorialSayer* sayer : *sayers)
            if (Alive(sayer) && sayer->CurrentlyVisible)
                return true;
    return false;
}

bool LessonDone(int32_t lesson)
{
    ThePlayer* player = ThePlayer::Get();
    // The player can exist before its data does, so the data is checked before the lesson is asked
    // for.
    return Alive(player) && player->data != nullptr && player->HasDoneTutorial(lesson);
}

// Names the tile the encounter lesson wants touched, and is empty until that tile can take a
// touch. The name can be handed to PlanTileRowDrag, which looks the tile up again.
std::string LessonTargetTile()
{
    Tutorial02Encounters* lesson = Object::FindObjectOfType<Tutorial02Encounters>();
    if (!Alive(lesson) || !Alive(lesson->TileTwelve))
        return std::string();
    // An enabled occluder holds the answer back. A missing base or occluder doesn't.
    if (Alive(lesson->TheBase) && Alive(lesson->TheBase->occluder) && lesson->TheBase->occluder->get_enabled())
        return std::string();
    VexilEngine::Collider* collider = lesson->TileTwelve->GetComponent<VexilEngine::Collider>();
    if (!Alive(collider) || !collider->get_enabled())
        return std::string();
    return Transil::String::ToUtf8(lesson->TileTwelve->get_gameObject()->get_name());
}

bool InputAccepted()
{
    MainInputManager* input = MainInputManager::Get();
    // Without an input manager nothing forbids input, so that counts as accepted.
    return !Alive(input) || !input->ForceNoInput;
}

// Drags the row of a named tile, holding that tile. It needs settled tiles but, unlike
// PlanBoardMove, doesn't ask whether matching is allowed.
bool PlanTileRowDrag(const std::string& name, int32_t dragFrames, BotMove& move)
{
    move = BotMove();
    TheGrid* grid = TheGrid::Get();
    GameObject* object = BotShownObject(name);
    if (!Alive(grid) || grid->TileArray == nullptr || object == nullptr)
        return false;
    Tile* tile = object->GetComponent<Tile>();
    // Stays -1 when the object has no Tile or its tile isn't on the grid, and the plan then fails
    // before tile is used.
    int32_t row = -1;
    for (int32_t y = 0; y < grid->GridY && row < 0; ++y)
        for (int32_t x = 0; x < grid->GridX; ++x)
            if (Alive(tile) && grid->GetTileAt(x, y) == tile)
                row = y;
    std::vector<int32_t> types;
    if (row < 0 || !BotReadBoard(grid, types))
        return false;
    // A fresh best makes this row compete with itself alone. Runs of swords and staffs weigh three
    // here.
    BotShift best;
    BotBestShiftOfLine(types, grid->GridX, grid->GridY, BotTarget::Monster, row, best);
    // When no shift of the row makes a match, the line is still unset and the row is dragged one
    // cell to the right anyway.
    const int32_t shift = best.line == row ? best.shift : 1;
    const Vector3 from = tile->get_transform()->get_position();
    const Vector3 to{from.x + float(shift) * grid->TileSize, from.y, from.z};
    if (!BotPlanDrag(from, to, dragFrames, move))
        return false;
    char text[96];
    std::snprintf(text, sizeof(text), "row %d of %s by %d (%d tiles)", row, name.c_str(), shift, best.matched);
    move.what = text;
    return true;
}

namespace {

// The tappable's object when it is shown and its collider takes touches.
GameObject* BotTappableObject(VexilEngine::Component* tappable)
{
    // Gives null for anything that can't take a touch now, and BotPlanTap turns that null into a
    // failed plan. The collider must be on the same object as the component passed in.
    if (!Alive(tappable) || !tappable->get_gameObject()->get_activeInHierarchy())
        return nullptr;
    VexilEngine::Collider* collider = tappable->GetComponent<VexilEngine::Collider>();
    if (!Alive(collider) || !collider->get_enabled())
        return nullptr;
    return tappable->get_gameObject();
}

}  // namespace

void PlanTapOnScreenMiddle(BotMove& move)
{
    PlanTapAt(float(VexilEngine::Screen::get_width()) * 0.5f, float(VexilEngine::Screen::get_height()) * 0.5f, move);
    move.what = "tap on the screen's middle";
}

// The hub and the title share the loader, and InMenu tells them apart: the title planners need it
// set, this needs it clear.
bool HubTakesTouches() { return Alive(ArkLoader::Get()) && !ArkLoader::InMenu && InputAccepted(); }

bool PlanTapOnTitleStart(BotMove& move)
{
    move = BotMove();
    ArkLoader* loader = ArkLoader::Get();
    if (!ArkLoader::InMenu || !Alive(loader) || !Alive(loader->OverworldLoader) || !InputAccepted())
        return false;
    SimpleButton* start = loader->OverworldLoader->StartButton;
    if (!Alive(start))
        return false;
    // The touch goes to the button's tappable part, whose object must carry the enabled collider.
    return BotPlanTap(BotTappableObject(start->tappable), "tap on the title's start", move);
}

bool PlanTapOnTitleLoad(BotMove& move)
{
    move = BotMove();
    ArkLoader* loader = ArkLoader::Get();
    // The same conditions as for the start button, since both belong to the same title screen.
    if (!ArkLoader::InMenu || !Alive(loader) || !Alive(loader->OverworldLoader) || !InputAccepted())
        return false;
    SimpleButton* load = loader->OverworldLoader->LoadButton;
    if (!Alive(load))
        return false;
    return BotPlanTap(BotTappableObject(load->tappable), "tap on the title's load", move);
}

// Drags level across the screen, centred, at a fifth of its height from the bottom. On a width of
// 1000 a fraction of 0.3 runs from 350 to 650, and a negative fraction runs the other way.
void PlanPanDrag(float fraction, int32_t frames, BotMove& move)
{
    move = BotMove();
    const float width = float(VexilEngine::Screen::get_width());
    const float y = float(VexilEngine::Screen::get_height()) * 0.2f;
    const float x0 = width * (0.5f - fraction * 0.5f);
    const float x1 = width * (0.5f + fraction * 0.5f);
    const int32_t steps = std::max(frames, 1);
    move.touches.push_back({0, 0, BotPhase::Began, x0, y});
    for (int32_t i = 1; i <= steps; ++i)
        move.touches.push_back({i, 0, BotPhase::Moved, x0 + (x1 - x0) * float(i) / float(steps), y});
    move.touches.push_back({steps + 1, 0, BotPhase::Ended, x1, y});
    char text[64];
    std::snprintf(text, sizeof(text), "pan by %.2f of the screen", double(fraction));
    move.what = text;
}

// Plans one pan that brings a named object nearer to the middle of the view. A far object can need
// several calls, since one drag covers at most a third of the width.
bool PlanPanTowards(const std::string& name, BotMove& move)
{
    move = BotMove();
    GameObject* object = BotShownObject(name);
    Camera* camera = object != nullptr ? BotCameraOfLayer(object->get_layer()) : nullptr;
    if (camera == nullptr || !InputAccepted())
        return false;
    Vector3 world = object->get_transform()->get_position();
    if (VexilEngine::Collider* collider = object->GetComponent<VexilEngine::Collider>(); Alive(collider))
        world = collider->get_bounds().get_center();
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    // False also means the object is already within the middle nine tenths of the width. Otherwise
    // its distance from the middle is capped: at 1.4 it is 0.9, cut to 0.33, and the finger goes
    // from 0.665 to 0.335 of the width.
    if (viewport.z < 0 || (viewport.x >= 0.05f && viewport.x <= 0.95f))
        return false;
    // The view follows the finger: a sign to the right wants the finger moved left.
    PlanPanDrag(-std::clamp(viewport.x - 0.5f, -0.33f, 0.33f), 20, move);
    move.what = "pan towards " + name;
    return true;
}

// Reports where the object named CameraParent stands. On false, x and y keep their former values.
bool HubCameraPlace(float& x, float& y)
{
    GameObject* rig = GameObject::Find(Transil::String::New("CameraParent"));
    if (!Alive(rig))
        return false;
    const Vector3 p = rig->get_transform()->get_position();
    x = p.x;
    y = p.y;
    return true;
}

bool PlanTapOnStation(const std::string& tag, BotMove& move)
{
    move = BotMove();
    ArkLoader* loader = ArkLoader::Get();
    // An open station screen would take the tap in place of the station, so none may be alive.
    if (ArkLoader::InMenu || !Alive(loader) || Alive(TrialActioner::LiveGui) || !InputAccepted())
        return false;
    // The crew member still has points left on his route, so a new station waits until he has
    // arrived.
    if (TrialCharacter* crew = loader->character;
        Alive(crew) && crew->NodeRoute != nullptr && crew->NodeRoute->get_Count() > 0)
        return false;
    Transil::Array<NavPoint*>* points = Object::FindObjectsOfType<NavPoint>();
    if (points != nullptr)
        for (NavPoint* point : *points)
            if (Alive(point) && point->Tag != nullptr && Transil::String::ToUtf8(point->Tag) == tag)
                return BotPlanTap(BotTappableObject(point), "tap on the station " + tag, move);
    return false;
}

// The other station questions build on this one. A true result also shows that LiveGui is alive,
// so they use it without a check of their own.
bool StationScreenOpen()
{
    ClosableGui* screen = TrialActioner::LiveGui;
    if (!Alive(screen) || !screen->get_gameObject()->get_activeInHierarchy())
        return false;
    // The dungeon select closes by parking far to the right, where it waits for the next visit to the helm.
    auto* select = Transil::As<DungeonSelectGui>(screen);
    // A screen of another kind gives null in the cast and counts as open. The dungeon select must
    // also stand no further right than 50.
    return !Alive(select) || select->get_transform()->get_position().x <= 50.0f;
}

// The instance id tells one open screen from another, even when both have the same name. Zero
// stands for no open screen.
int32_t StationScreenId() { return StationScreenOpen() ? TrialActioner::LiveGui->GetInstanceID() : 0; }

std::string StationScreenName()
{
    return StationScreenOpen() ? Transil::String::ToUtf8(TrialActioner::LiveGui->get_gameObject()->get_name()) : "";
}

bool PlanTapOnShopTile(BotMove& move)
{
    move = BotMove();
    // Null when no screen is open or the open one isn't the tile shop.
    auto* shop = Transil::As<TileUpgradeShop>(TrialActioner::LiveGui);
    if (!Alive(shop) || !InputAccepted())
        return false;
    // Takes the first of the three tiles that can be touched now.
    for (TileTapper* tapper : {shop->FirstTapper, shop->SecondTapper, shop->ThirdTapper})
        if (GameObject* object = BotTappableObject(tapper); object != nullptr)
            return BotPlanTap(object, "tap on the shop's tile " + Transil::String::ToUtf8(object->get_name()), move);
    return false;
}

bool PlanTapOnScreenClose(BotMove& move)
{
    move = BotMove();
    ClosableGui* screen = TrialActioner::LiveGui;
    if (!Alive(screen) || !screen->get_gameObject()->get_activeInHierarchy() || !InputAccepted())
        return false;
    Transil::Array<VexilEngine::Transform*>* parts = screen->GetComponentsInChildren<VexilEngine::Transform>();
    if (parts == nullptr)
        return false;
    // The names go from the most specific to the least, and all the screen's parts are searched
    // for one name before the next is tried.
    for (const char* name : {"CloseButton", "Close", "Back"})
        for (VexilEngine::Transform* part : *parts)
            if (Alive(part) && Transil::String::ToUtf8(part->get_gameObject()->get_name()) == name) {
                // The button's collider, or its tap target's ("Tap").
                GameObject* object = BotTappableObject(part);
                // The children are searched only if the part itself can't be tapped.
                for (int32_t i = 0; object == nullptr && i < part->get_childCount(); ++i)
                    if (VexilEngine::Transform* child = part->GetChild(i);
                        Alive(child) && Transil::String::ToUtf8(child->get_gameObject()->get_name()) == "Tap")
                        object = BotTappableObject(child);
                // A part with no touchable collider is passed over and the search goes on.
                if (object != nullptr)
                    return BotPlanTap(object, std::string("tap on the screen's ") + name, move);
            }
    return false;
}

bool PlanTapOnDungeonStart(BotMove& move)
{
    move = BotMove();
    // Looks the screen up in the scene, not through LiveGui, so it doesn't depend on how the
    // screen was opened.
    DungeonSelectGui* screen = Object::FindObjectOfType<DungeonSelectGui>();
    if (!Alive(screen) || !screen->get_gameObject()->get_activeInHierarchy() || !InputAccepted())
        return false;
    return BotPlanTap(BotTappableObject(screen->StartRunButton), "tap on the dungeon select's start", move);
}

bool VoyageOffered()
{
    auto* screen = Transil::As<DungeonSelectGui>(TrialActioner::LiveGui);
    // The cast comes first, so the flag is read only from a dungeon select, and StationScreenOpen
    // rules out one that is parked.
    return Alive(screen) && StationScreenOpen() && screen->nextIsFullProgress;
}

bool PlanTapOnVoyageStart(BotMove& move)
{
    move = BotMove();
    if (!VoyageOffered() || !InputAccepted())
        return false;
    // VoyageOffered has just shown that this cast succeeds, so only the button needs a check.
    auto* screen = Transil::As<DungeonSelectGui>(TrialActioner::LiveGui);
    if (!Alive(screen->NextDungeonButton))
        return false;
    return BotPlanTap(BotTappableObject(screen->NextDungeonButton->tappable),
                      "tap on the dungeon select's next (the voyage)", move);
}

bool VoyageMapWaiting()
{
    TheMap* map = Object::FindObjectOfType<TheMap>();
    // Waiting means that the map's animation has finished and the map hasn't been tapped yet.
    return Alive(map) && map->get_gameObject()->get_activeInHierarchy() && map->AnimComplete && !map->Tapped;
}

bool VoyageUnderWay()
{
    Progressor* voyage = Progressor::Get();
    return Alive(voyage) && voyage->AnchorUp;
}

// Plans the next tap on the way out of a run, to be called again after each one. A live reward
// screen goes first: its prize while that can be tapped, then its return button. The end screen
// gets its turn only when no reward screen is alive.
bool PlanTapOnRunExit(BotMove& move)
{
    move = BotMove();
    if (RewardAnimationScreen* rewards = Object::FindObjectOfType<RewardAnimationScreen>(); Alive(rewards)) {
        if (Alive(rewards->theCube) && BotPlanTap(BotTappableObject(rewards->theCube->GetComponent<FingerTappable>()),
                                                  "tap on the reward's prize", move))
            return true;
        // While the screen is changing or revealing something its return button isn't pressed, so
        // the caller has to ask again later.
        if (rewards->doingTransition || rewards->revealing)
            return false;
        return BotPlanTap(BotTappableObject(rewards->returnHomeButton), "tap on the reward screen's return", move);
    }
    if (!EndScreenShown())
        return false;
    // EndScreenShown has just found this screen alive, so it is used without another check.
    TwentyEndLevel* screen = Object::FindObjectOfType<TwentyEndLevel>();
    return BotPlanTap(BotTappableObject(screen->returnHomeButton), "tap on the end screen's return", move);
}

// Plans the slide that opens a treasure lock, by dragging the bar's thumb to its far end. With no
// locks remaining there is nothing to slide.
bool PlanTreasureSlide(int32_t dragFrames, BotMove& move)
{
    move = BotMove();
    TreasureUnlockBar* bar = Object::FindObjectOfType<TreasureUnlockBar>();
    if (!Alive(bar) || !bar->get_gameObject()->get_activeInHierarchy() || bar->LocksRemaining() == 0 ||
        !Alive(bar->sliderUIItem) || !Alive(bar->theSlideBar))
        return false;
    // The bar grows in from a sliver: its thumb is not there to press before.
    if (bar->get_transform()->get_localScale().y < 0.999f)
        return false;
    VexilEngine::Transform* thumb = bar->sliderUIItem->get_transform();
    VexilEngine::Collider* collider = bar->sliderUIItem->GetComponent<VexilEngine::Collider>();
    const Vector3 from = Alive(collider) ? collider->get_bounds().get_center() : thumb->get_position();
    // Along the bar from the thumb to a little past the track's end.
    SpriteToolkit::sk2dUIScrollbar* slide = bar->theSlideBar;
    // The thumb can travel the bar's length less its own, and the current value says how much of
    // that is done. With a bar of 4, a thumb of 1 and a value of 0.25, 2.25 is left, and the extra
    // 0.5 makes 2.75.
    const float left = (slide->scrollBarLength - slide->thumbLength) * (1.0f - slide->get_Value()) + 0.5f;
    // Converting two local points and subtracting them turns that length into a world vector with
    // the parent's rotation and scale, while the parent's position cancels out.
    const Vector3 along = Vector3::op_Subtraction(thumb->get_parent()->TransformPoint(Vector3{left, 0.0f, 0.0f}),
                                                  thumb->get_parent()->TransformPoint(Vector3{0.0f, 0.0f, 0.0f}));
    if (!BotPlanDrag(from, Vector3::op_Addition(from, along), dragFrames, move))
        return false;
    move.what = "slide of the treasure bar";
    return true;
}

// Empty when there is no player or its data isn't there yet, so an empty text means no profile to
// compare.
std::string ProfileJson()
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player) || player->data == nullptr)
        return std::string();
    return Transil::String::ToUtf8(Transil::JsonSerializer::Serialize(player->data));
}

// Asks whether the board has a run as it lies, before any shift. False also covers a missing grid
// and tiles still on their way, so it proves there is no match only on a settled board.
bool BoardHoldsMatch()
{
    TheGrid* grid = TheGrid::Get();
    if (!Alive(grid) || grid->TileArray == nullptr || grid->GridX <= 0 || grid->GridY <= 0)
        return false;
    std::vector<int32_t> types;
    return BotReadBoard(grid, types) && CountMatchedTiles(types, grid->GridX, grid->GridY) > 0;
}

}  // namespace Game::PlayBot
