#pragma once
// The calls the game's lower areas make into a higher one. The areas stand in an order (Framework < Profile < Run <
// Hub, Game/README.md): code includes no header of an area above its own, and reaches up through these tables
// instead. Each area above the framework owns one table and installs it once, as the program starts (its
// AreaHooks.cpp: Profile/ProfileHooks.cpp, Run/RunHooks.cpp, Hub/HubHooks.cpp); an area below calls the table's
// entries. Every entry carries its default, the answer of a scene without that area, so a caller never meets a null
// entry. A table has one owner, the source file of its area's install: an entry given as null, left at its default
// or already installed keeps what is installed, and an install from another file is refused (SetRunHooks below).
// An object of an area above is handed through these tables as its engine base (a behaviour, or a script record);
// the area's own entries cast it back to its class.
#include "Game/Framework/GameEnums.h"

#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

#include <cstdint>
#include <string>

namespace VexilEngine {
struct Component;
struct GameObject;
struct Transform;
struct TransilBehaviour;
}  // namespace VexilEngine

namespace Game {

struct ClosableGui;
struct Dungeon;
struct GameResetter;
struct MainInputManager;
struct Quest;
struct Repository;

// A line of a content check, the checker's own log.
using AreaProblemLog = void (*)(const std::string& line);

// The sizes of a tile-match event's record: its matches, the tiles they hold together, its chain.
struct AreaMatchSizes {
    int32_t matches = 0;
    int32_t tiles = 0;
    int32_t chain = 0;
};

// The three pieces of gear the profile compiles from its upgrades.
enum class AreaGear : int32_t { Sword, Staff, Shield };

// Installed by the profile (Profile/ProfileHooks.cpp).
struct ProfileHooks {
    // The stored settings' music and sound volumes; false without the settings.
    bool (*storedVolumes)(float& music, float& sound) = [](float&, float&) { return false; };
    // Reads the stored settings into the cache (the first scene's start reads them before anything asks).
    void (*readSettings)() = [] {};
    // The profile in play: the one saved last, or a fresh one.
    void (*initPlayer)() = [] {};
    // The scene's player object (null: none) and the profile record it plays (raises NullReferenceException for
    // none).
    VexilEngine::TransilBehaviour* (*player)() = []() -> VexilEngine::TransilBehaviour* { return nullptr; };
    Transil::Object* (*recordOf)(VexilEngine::TransilBehaviour* player) =
        [](VexilEngine::TransilBehaviour*) -> Transil::Object* { return nullptr; };
    // The dungeons a profile record has unlocked and the quests it stores with their completion (null: none).
    Transil::List<Transil::String*>* (*unlockedDungeons)(Transil::Object* profile) =
        [](Transil::Object*) -> Transil::List<Transil::String*>* { return nullptr; };
    Transil::Dictionary<int32_t, bool>* (*storedQuests)(Transil::Object* profile) =
        [](Transil::Object*) -> Transil::Dictionary<int32_t, bool>* { return nullptr; };
    // A profile record's currency of the four the player bar shows.
    int32_t (*currency)(Transil::Object* profile, CurrencyType type) = [](Transil::Object*, CurrencyType) { return 0; };
    // The gear compiled from the owned upgrades of the profile in play: compiled again, its stat lines, its name;
    // a spell's name compiled from its base type. Without the player object they raise NullReferenceException.
    void (*compileGear)(AreaGear gear) = [](AreaGear) {};
    Transil::List<Transil::String*>* (*gearLines)(AreaGear gear) = [](AreaGear) {
        return Transil::List<Transil::String*>::New();
    };
    Transil::String* (*gearName)(AreaGear gear) = [](AreaGear) -> Transil::String* { return nullptr; };
    Transil::String* (*compileSpell)(Transil::String* baseType) = [](Transil::String*) -> Transil::String* {
        return nullptr;
    };
    // The prepared profiles' check of the content they name; the count of problems.
    int32_t (*checkCannedProfiles)(Repository* repository, AreaProblemLog problem) = [](Repository*, AreaProblemLog) {
        return 0;
    };
    // The full reset of a restart: a fresh profile that keeps the id, the earlier game's results and the ace level
    // (one up) of the one in play.
    void (*fullReset)(VexilEngine::GameObject* holder, GameResetter* resetter) = [](VexilEngine::GameObject*,
                                                                                    GameResetter*) {};
    // Lets the dungeon select's held-back load of the run scene complete; false when none is pending.
    bool (*letPendingRunIn)() = [] { return false; };
    // Whether the open screen is the dungeon select standing off screen.
    bool (*awaySelect)(ClosableGui* open) = [](ClosableGui*) { return false; };
    // A rightward swipe over an object: a quest card leaves the dungeon select.
    void (*swipedRight)(VexilEngine::GameObject* hit) = [](VexilEngine::GameObject*) {};
    // A new settings screen from its prefab (the profile's screen behaviour), on the camera rig ("CameraParent")
    // when there is one; `placed` is its transform (null without the profile).
    VexilEngine::TransilBehaviour* (*openSettings)(VexilEngine::TransilBehaviour* prefab,
                                                   VexilEngine::Transform*& placed) =
        [](VexilEngine::TransilBehaviour*, VexilEngine::Transform*& placed) -> VexilEngine::TransilBehaviour* {
        placed = nullptr;
        return nullptr;
    };
    // Whether a settings screen still exists.
    bool (*settingsAlive)(VexilEngine::TransilBehaviour* screen) = [](VexilEngine::TransilBehaviour*) { return false; };
};

// Installed by the run (Run/RunHooks.cpp).
struct RunHooks {
    // The run's modifiers' extra difficulty (0 in a scene without them).
    int32_t (*extraDifficulty)() = [] { return 0; };
    // Whether the run's controller is there and its party alive; there and its party dead.
    bool (*runLive)() = [] { return false; };
    bool (*runLost)() = [] { return false; };
    // A finger down on a board piece: a spell or a bomb goes off, a tile starts the input's line slider. False
    // when the object is no board piece.
    bool (*boardFingerDown)(MainInputManager* input, VexilEngine::GameObject* hit) =
        [](MainInputManager*, VexilEngine::GameObject*) { return false; };
    // Whether the input's line slider (the run's slider behaviour) still exists; it follows the finger, and settles
    // when the finger lifts.
    bool (*sliderAlive)(VexilEngine::TransilBehaviour* slider) = [](VexilEngine::TransilBehaviour*) { return false; };
    void (*slideTo)(VexilEngine::TransilBehaviour* slider, VexilEngine::Vector3 at) = [](VexilEngine::TransilBehaviour*,
                                                                                         VexilEngine::Vector3) {};
    void (*endSlide)(VexilEngine::TransilBehaviour* slider) = [](VexilEngine::TransilBehaviour*) {};
    // The handlers of a quest's objective, by its index, on the run's events.
    void (*questHandlers)(Quest* quest) = [](Quest*) {};
    // The scene's run modifiers start (a scene without them raises NullReferenceException).
    void (*initFilter)() = [] {};
    // The dungeon the run scene plays: the hub's token's, else the debug dungeon of a run started alone.
    Dungeon* (*runSceneDungeon)() = []() -> Dungeon* { return nullptr; };
    // The run's managers start on a dungeon: modifiers, rooms, tile generator and board.
    void (*dungeonInits)(Dungeon* dungeon) = [](Dungeon*) {};
    // The most quests a run may take, from the scene's run modifiers (made on the screen's object when missing).
    int32_t (*maxQuests)(VexilEngine::Component* screen) = [](VexilEngine::Component*) { return 0; };
    // Pauses or resumes the run's actions.
    void (*pauseRun)(bool paused) = [](bool) {};
    // The sizes of a tile-match event's record (all 0 for none; matches and tiles 0 for a record without matches).
    AreaMatchSizes (*matchSizes)(Transil::Object* matchEvent) = [](Transil::Object*) { return AreaMatchSizes{}; };
};

// Installed by the hub (Hub/HubHooks.cpp).
struct HubHooks {
    // The boat's camera scale at home and its pan speed-up.
    float (*homeCameraScale)() = [] { return 1.0f; };
    // Where the camera rig stands for the boat's view; without a boat, where it stands now.
    VexilEngine::Vector3 (*homeCameraPosition)(VexilEngine::Vector3 current) = [](VexilEngine::Vector3 current) {
        return current;
    };
    float (*panBonus)() = [] { return 1.0f; };
    // Whether the title menu is up; asks for it at the next hub start.
    bool (*inTitleMenu)() = [] { return false; };
    void (*forceTitleMenu)() = [] {};
    // A tap on the boat: the sleeping crew member wakes.
    void (*boatTapped)() = [] {};
    // Whether the departure or the flight plays.
    bool (*finaleRunning)() = [] { return false; };
    // The departure from its prefab (the hub's departure behaviour).
    VexilEngine::TransilBehaviour* (*startPreflight)(VexilEngine::TransilBehaviour* prefab) =
        [](VexilEngine::TransilBehaviour*) -> VexilEngine::TransilBehaviour* { return nullptr; };
    // The boats' checks of the scene; the count of problems.
    int32_t (*checkBoats)(AreaProblemLog problem) = [](AreaProblemLog) { return 0; };
    // The station screen open in the hub (null: none); none open any more.
    ClosableGui* (*openStation)() = []() -> ClosableGui* { return nullptr; };
    void (*closeStation)() = [] {};
    // The hub re-dressed for a dungeon docked at.
    void (*dockAt)(Dungeon* dungeon) = [](Dungeon*) {};
    // The voyage made ready to sail.
    void (*readyVoyage)() = [] {};
    // The flight's confirmation from its prefab (the hub's confirmation behaviour), at a place.
    void (*confirmFlight)(VexilEngine::TransilBehaviour* prefab,
                          VexilEngine::Vector3 at) = [](VexilEngine::TransilBehaviour*, VexilEngine::Vector3) {};
};

const ProfileHooks& ProfileArea();
const RunHooks& RunArea();
const HubHooks& HubArea();
// Installs the entries given into the area's table. The owner is the calling source file (__builtin_FILE(), where the
// call is written), compared by its text: once an install from one file has filled an entry the table is that
// file's, and every entry another file gives is refused, logged one error per entry (Debug.LogError, so not before
// the script runtime runs: the areas' own installs, at start-up, are never refused) and nothing of that install
// taken. A second owner would otherwise silently undo the first one's entries.
void SetProfileHooks(const ProfileHooks& hooks, const char* owner = __builtin_FILE());
void SetRunHooks(const RunHooks& hooks, const char* owner = __builtin_FILE());
void SetHubHooks(const HubHooks& hooks, const char* owner = __builtin_FILE());

// For tests (ProfileHooks, RunHooks or HubHooks): the table back at its defaults with no owner, so that the next
// install owns it; and its owner now (null: none). A test that changes a table resets it, installs, and puts the
// area's table back the same way under the area's owner.
template <class Table>
void ResetAreaHooks();
template <class Table>
const char* AreaHooksOwner();

}  // namespace Game
