#pragma once
// The save store: every profile in a file of its own, "save/" + id + ".sav", and the settings in
// "settings/settings.dat", each one record of the save-file library (empty tag) holding the record's JSON, under the
// persistent folder. One store per process: Get finds the scene's or makes one that survives scene loads, so a save
// never goes nowhere. Every save of a profile keeps the file before it, when that one read, as its backup (".sav.bak",
// stored crash-safe: written whole, then renamed over the old backup); the new file is written whole as ".savtmp"
// and renamed into place. A profile whose file is missing or does not read gives the newest profile that reads of
// its unfinished save (a whole ".savtmp") and its backup, with one log line, and is skipped only when none reads, so
// a stop at any step of a save loses no profile. A save over a file that does not read keeps the damaged file aside
// under a ".damaged" name, with one log line, and so does a save over a backup that does not read; a file still
// holding the bytes the store last read a record from or wrote is known to read and is not read again (a save draws
// no random numbers). A removal marks the profile removed (".sav.removing") before its first file goes and ends by
// taking the mark away: a stopped removal is finished by the next reading. Each profile and the settings read have
// the stored numbers the screens count or index by held to what they can mean, in memory (StoredValues.h), the
// repository's dungeons giving the dock's range when it has read them. Damaged settings give the defaults; a
// stored id that is not a GUID is replaced by a new one before it can name a file; the latest profile is the one
// saved at the latest instant (the stored time carries its offset).
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

#include <string>

namespace Game {

struct PlayerData;

// Where the store's log lines go: the engine's log by default; a fuzz target logs nowhere.
struct SaveStoreLogHooks {
    static void (*s_Log)(int kind, const std::string& line);  // kind: 0 error, 2 warning, 3 log
};

// Where a profile's removal stops when a test asks it to: called before each step ("mark", then "remove" for each
// file, then "unmark") with the file's path; a hook that raises leaves the files as a process killed there would.
struct SaveStoreStepHooks {
    static void (*s_BeforeStep)(const char* step, const std::string& path);
};

struct GameSettings : Transil::Object {
    TRANSIL_CLASS(GameSettings);
    TRANSIL_DECLARE_FIELD(float, SoundVolume, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MusicVolume, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, HorizontalRes, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, VerticalRes, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, VSync, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ShaderEffects, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, ParticleCount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, DisplayMode, .Flags(Transil::kFieldPublic));

    // The values of a new record.
    void Ctor();
};

struct SaveGameManager : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SaveGameManager);
    static SaveGameManager* instance;
    static GameSettings* cachedGameSettings;

    // The store: the scene's, else a new "SaveGameManager" object kept across scene loads.
    static SaveGameManager* Get();
    // Forgets the store, the cached settings and the files known to read (a test's fresh engine).
    static void ClearCache();

    // The profile saved at the latest instant (of equal instants the one listed later), or null: "No save
    // directory, bugging out" without the folder. A profile is a ".sav" name, or a backup or unfinished save
    // without it; when its file is missing or does not read, the newest of the two others that reads stands for
    // it. A profile none gives is skipped. Each fallback and each skip is one log line.
    static PlayerData* GetLatestSave();
    // Every profile of "save/" that reads (or whose unfinished save or backup does), in listing order.
    static Transil::List<PlayerData*>* GetAllSaveGames();
    // Writes the JSON as the profile's file, the file before it kept as the backup when it read, else kept aside
    // as damaged (a whole unfinished save in place of a missing or damaged file is renamed into place first, and
    // kept so). An id that is not a GUID is refused; a failed write is logged as an error. Answers whether the file
    // was written.
    static bool SaveGame(Transil::String* id, Transil::String* json);
    // Removes every file of the profile "save/" + id + ".sav" (a GUID id only): the file, its backup, its
    // unfinished save and the damaged copies kept aside, the mark first; false, logged, when they can not be
    // removed. A missing file is no fault.
    static bool DeleteSave(Transil::String* id);
    // The settings, read once ("No settings created yet, creating" and the defaults written on the first run;
    // the defaults, logged, for a file that does not read), then cached.
    static GameSettings* GetGameSettings();
    // Caches the settings and writes their file (one that does not read is kept aside as damaged); a failed
    // write is logged as an error.
    static void SaveSettings(GameSettings* settings);

    // Whether the text is a GUID in its 36-character form (8-4-4-4-12 hexadecimal digits).
    static bool IsProfileId(Transil::String* id);
    // The profile of the JSON, made whole: a missing or non-GUID id becomes a new one, absent maps and lists
    // empty ones. Raises what the JSON reader raises; null for "null".
    static PlayerData* ParseProfile(Transil::String* json);
    // Empty maps and lists for the absent ones; a new id for one that is not a GUID (logged).
    static void MakeProfileWhole(PlayerData* profile);

    static constexpr const char* kSaveFolder = "save/";
    static constexpr const char* kSettingsPath = "settings/settings.dat";
};

}  // namespace Game
