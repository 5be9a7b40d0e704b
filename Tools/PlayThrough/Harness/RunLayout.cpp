// The run screen's layout harness: the run scene started alone, headless on the game's bundle, on the virtual
// clock, past the lessons, at the screen size asked for, untouched for a number of frames; then where its pieces
// are drawn, in the screen's pixels (origin lower left), as the main camera shows them:
//   "RunLayout: screen <w> <h>"
//   "RunLayout: party <left> <bottom> <right> <top>"   the party's character sprite
//   "RunLayout: board <left> <bottom> <right> <top>"   every live tile's sprite together
//   "RunLayout: lane <left> <bottom> <right> <top>"    the lane's rooms together
//   "RunLayout: bar <left> <bottom> <right> <top>"     the player bar's icons and numbers
//   "RunLayout: horn <left> <bottom> <right> <top>"    the horn's meter: its icon or locked look and its bar
//   "RunLayout: quests <left> <bottom> <right> <top>"  the run's quest panels beside the board
// in whole pixels, each only when the scene holds it (a text by its letters), and the faults the layout check finds
// on the screen then:
//   "RunLayout: fault <object> \"<words>\" <problem>"   one line for each (PlayBot::FindLayoutFaults)
// Then the run is ended as the game ends it, its end screen left
// to settle for a few seconds, and the letters of its bests and the faults the layout check finds on it are said:
//   "RunLayout: end <text> <left> <bottom> <right> <top>"   DungeonBestHeader, DungeonBestValue, AllTimeBestHeader,
//                                                          AllTimeBestText, each only when shown
//   "RunLayout: end fault <object> \"<words>\" <problem>"   one line for each (PlayBot::FindLayoutFaults)
// Content/Game/RunLayout.cmake runs it at the game's sizes.
//   RunLayout --bundle <game bundle> --frames <n> [the programs' options: --seed, --now, --workers, --screen,
//             --profile]
// Exit status 0 when the frames were played, 1 when the start failed or the game logged an error, 2 for a refused
// command line.
#include "Tools/PlayThrough/Bot/PlayBot.h"
#include "Tools/PlayThrough/PlayThroughEngine.h"

#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Effects/TwentyEndLevel.h"
#include "Game/Run/Lane/RoomController.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using VexilEngine::Vector3;

int s_RunLayoutErrors = 0;

int RunLayoutWatchConsole(int kind, const char*, va_list)
{
    if (kind == kConsoleError || kind == kConsoleAssert)
        ++s_RunLayoutErrors;
    return 1;
}

// A rectangle in screen pixels grown to hold what it is given; empty until it holds something.
struct RunLayoutRect {
    float left = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::lowest();
    bool Empty() const { return left > right; }
};

// Grows the rectangle by a renderer's bounds as the camera puts them on the screen.
void RunLayoutAdd(RunLayoutRect& rect, VexilEngine::Camera* camera, VexilEngine::Renderer* renderer)
{
    if (!Game::Alive(renderer) || !renderer->get_enabled() || !renderer->get_gameObject()->get_activeInHierarchy())
        return;
    VexilEngine::Bounds bounds = renderer->get_bounds();
    const Vector3 corners[2] = {bounds.get_min(), bounds.get_max()};
    const float w = static_cast<float>(camera->get_pixelWidth());
    const float h = static_cast<float>(camera->get_pixelHeight());
    for (const Vector3& corner : corners) {
        const Vector3 v = camera->WorldToViewportPoint(corner);
        rect.left = std::min(rect.left, v.x * w);
        rect.right = std::max(rect.right, v.x * w);
        rect.bottom = std::min(rect.bottom, v.y * h);
        rect.top = std::max(rect.top, v.y * h);
    }
}

template <typename T>
VexilEngine::Renderer* RunLayoutRendererOf(T* component)
{
    return Game::Alive(component) ? component->template GetComponent<VexilEngine::Renderer>() : nullptr;
}

// Grows the rectangle by every shown renderer under the component's object: a text by its letters (a text's
// renderer is bounded by its box, not by what it writes).
void RunLayoutAddAll(RunLayoutRect& rect, VexilEngine::Camera* camera, VexilEngine::Component* root)
{
    if (!Game::Alive(root))
        return;
    if (auto* renderers = root->GetComponentsInChildren<VexilEngine::Renderer>(); renderers != nullptr)
        for (VexilEngine::Renderer* renderer : *renderers) {
            VexilEngine::GameObject* object = renderer->get_gameObject();
            if (object->GetComponent<SdfText::SdfTextMesh>() == nullptr) {
                RunLayoutAdd(rect, camera, renderer);
                continue;
            }
            if (Game::PlayBot::LayoutRect r; Game::PlayBot::ShownTextRect(object, r)) {
                rect.left = std::min(rect.left, r.left);
                rect.right = std::max(rect.right, r.right);
                rect.bottom = std::min(rect.bottom, r.bottom);
                rect.top = std::max(rect.top, r.top);
            }
        }
}

void RunLayoutPrint(const char* what, const RunLayoutRect& rect)
{
    if (!rect.Empty())
        ConsolePrintf("RunLayout: %s %ld %ld %ld %ld\n", what, std::lround(rect.left), std::lround(rect.bottom),
                      std::lround(rect.right), std::lround(rect.top));
}

void RunLayoutReport()
{
    VexilEngine::Camera* camera = VexilEngine::Camera::get_main();
    if (!Game::Alive(camera)) {
        std::fprintf(stderr, "RunLayout: the scene has no main camera\n");
        ++s_RunLayoutErrors;
        return;
    }
    ConsolePrintf("RunLayout: screen %d %d\n", camera->get_pixelWidth(), camera->get_pixelHeight());
    RunLayoutRect party;
    if (auto* run = VexilEngine::Object::FindObjectOfType<Game::InteractionController>(); Game::Alive(run))
        RunLayoutAdd(party, camera, RunLayoutRendererOf(run->characterAnimation));
    RunLayoutRect board;
    if (auto* tiles = VexilEngine::Object::FindObjectsOfType<Game::Tile>(); tiles != nullptr)
        for (Game::Tile* tile : *tiles)
            if (Game::Alive(tile) && !tile->dying)
                RunLayoutAdd(board, camera, RunLayoutRendererOf(tile->TileSprite));
    RunLayoutRect lane;
    if (auto* rooms = VexilEngine::Object::FindObjectsOfType<Game::Room>(); rooms != nullptr)
        for (Game::Room* room : *rooms)
            if (Game::Alive(room))
                RunLayoutAdd(lane, camera, RunLayoutRendererOf(room->CorridorSprite));
    RunLayoutRect bar;
    RunLayoutAddAll(bar, camera, VexilEngine::Object::FindObjectOfType<Game::PlayerBar>());
    RunLayoutRect horn;
    if (auto* tracker = VexilEngine::Object::FindObjectOfType<Game::InfoTracker>(); Game::Alive(tracker))
        RunLayoutAddAll(horn, camera, tracker->BackupHornBar);
    RunLayoutRect quests;
    RunLayoutAddAll(quests, camera, VexilEngine::Object::FindObjectOfType<Game::LandscapeQuestReminder>());
    RunLayoutPrint("party", party);
    RunLayoutPrint("board", board);
    RunLayoutPrint("lane", lane);
    RunLayoutPrint("bar", bar);
    RunLayoutPrint("horn", horn);
    RunLayoutPrint("quests", quests);
}

// The slack, in pixels, the layout check's journeys judge with.
constexpr float kRunLayoutSlack = 2.0f;

// What the layout check finds on the screen, each fault under the given word.
void RunLayoutFaults(const char* what)
{
    for (const Game::PlayBot::LayoutFault& fault : Game::PlayBot::FindLayoutFaults(kRunLayoutSlack))
        ConsolePrintf("RunLayout: %s %s \"%s\" %s\n", what, fault.object.c_str(), fault.text.c_str(),
                      fault.problem.c_str());
}

// The end screen's fade-ins, its camera's move and its tally (three quests, the bests) are over within this.
constexpr long kRunLayoutEndFrames = 360;

// The run ended as the game ends it, its end screen settled; where its bests' texts stand and what the layout check
// finds on it.
void RunLayoutEndScreen()
{
    auto* run = VexilEngine::Object::FindObjectOfType<Game::InteractionController>();
    if (!Game::Alive(run)) {
        std::fprintf(stderr, "RunLayout: the scene has no run to end\n");
        ++s_RunLayoutErrors;
        return;
    }
    run->EndTheRun();
    for (long frame = 0; frame < kRunLayoutEndFrames; ++frame)
        PlayThroughFrame(true);
    auto* screen = VexilEngine::Object::FindObjectOfType<Game::TwentyEndLevel>();
    if (!Game::Alive(screen)) {
        std::fprintf(stderr, "RunLayout: the run's end showed no end screen\n");
        ++s_RunLayoutErrors;
        return;
    }
    const std::pair<const char*, SdfText::SdfTextMesh*> texts[] = {{"DungeonBestHeader", screen->DungeonBestHeader},
                                                                   {"DungeonBestValue", screen->DungeonBestValue},
                                                                   {"AllTimeBestHeader", screen->AllTimeBestHeader},
                                                                   {"AllTimeBestText", screen->AllTimeBestText}};
    for (const auto& [name, text] : texts)
        if (Game::PlayBot::LayoutRect r; Game::Alive(text) && Game::PlayBot::ShownTextRect(text->get_gameObject(), r))
            ConsolePrintf("RunLayout: end %s %ld %ld %ld %ld\n", name, std::lround(r.left), std::lround(r.bottom),
                          std::lround(r.right), std::lround(r.top));
    const std::string path = Game::PlayBot::ObjectPath(screen->get_transform());
    for (const Game::PlayBot::LayoutFault& fault : Game::PlayBot::FindLayoutFaults(kRunLayoutSlack))
        if (fault.object.compare(0, path.size(), path) == 0)
            ConsolePrintf("RunLayout: end fault %s \"%s\" %s\n", fault.object.c_str(), fault.text.c_str(),
                          fault.problem.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    ProgramOptions options;
    std::string error;
    if (!ParseProgramOptions(argc, argv, options, error))
        return ReportProgramUsage("RunLayout", error);
    if (options.bundle.empty())
        return ReportProgramUsage("RunLayout", "--bundle names the game's bundle");
    if (options.frames < 1)
        return ReportProgramUsage("RunLayout", "--frames names the frames to play, 1 or more");
    if (!options.hasSeed) {
        options.hasSeed = true;
        options.seed = 11;
    }
    if (!options.hasNow)
        options.hasNow = ParseIsoDateTime("2024-05-01T12:00:00Z", options.nowUtcTicks, options.nowOffsetTicks);
    options.virtualClock = true;
    options.headless = true;
    options.level = "DungeonRun";
    if (std::getenv("VEXIL_ROOT") == nullptr)
        return ReportProgramUsage("RunLayout", "VEXIL_ROOT names the application folders' root");
    SetConsoleOutputHook(&RunLayoutWatchConsole);
    std::vector<const char*> commandLine = {argv[0]};
    int status = kProgramExitRunFailed;
    if (StartPlayThroughEngine(options, commandLine, true)) {
        for (long frame = 0; frame < options.frames; ++frame)
            PlayThroughFrame(true);
        RunLayoutReport();
        RunLayoutFaults("fault");
        RunLayoutEndScreen();
        status = s_RunLayoutErrors > 0 ? kProgramExitRunFailed : 0;
        if (s_RunLayoutErrors > 0)
            std::fprintf(stderr, "RunLayout: the game logged %d errors\n", s_RunLayoutErrors);
        StopPlayThroughEngine();
    }
    return status;
}
