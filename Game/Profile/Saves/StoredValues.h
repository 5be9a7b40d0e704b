#pragma once
// The stored values the screens use as an index, a count or a size, held to what they can mean as a profile or
// the settings are read: a byte changed in a file that still reads must not stop the game, nor show what nobody
// chose. Each value held is said in one line (once a session for the same file and value) and changed in memory
// only: the file keeps its bytes until the game next saves, which writes the held value.
//
// A profile's dock is the dungeon of that index, else the last dungeon for a dock past the last, else the first
// (DockFor, which the hub's loader and the dungeon select use too); without the content read, a dock below 1 is 1.
// Its gold, dust, power and thought, its tiles smashed and its ace level are whole counts from 0 (the ace level
// from 1) up to kMostCount; its horn's charge is 0 to kMostHorn; its saved specials are those of a known kind,
// kMostSavedSpecials at most. Its running investment has an outlook (a missing one runs on as the bank's
// "Stable", so the money in it stays), a rolldown chance of 0 to 100, gold or dust (any other is dust, as the
// bank shows it), a term and an amount of 0 to kMostCount and a return of 0 to kMostYield percent. Its loot items
// are records (an empty entry is dropped) of one of the five rarities (any other is common, which the appraiser
// can sell) worth 0 to kMostCount of each currency. Its layout version and its two reserved counters are read by
// nothing, and are kept as stored. The settings' particle count is one of the three levels (any other plays as the
// highest, which it is held to) and the display mode one of the two (any other is held to the first, windowed).
#include <cstdint>
#include <string>

namespace Game {

struct GameSettings;
struct PlayerData;
struct Repository;

struct StoredValues {
    // The most a stored count holds: 2^24, the largest whole number the screens' float arithmetic (a share of the
    // gold offered, a counter's swell) still counts to the unit, far above what a game earns, and far enough below
    // the int32 range that a run's gains cannot overflow it.
    static constexpr int32_t kMostCount = 1 << 24;
    // The most return an investment pays, in percent: the bank draws at most 198, and 1000 on the most amount
    // still pays within the int32 range.
    static constexpr int32_t kMostYield = 1000;
    // The horn's meter as the run loads it (0 to 96; at 98 it blows).
    static constexpr int32_t kMostHorn = 96;
    // The settings' levels: particle counts 0 (low) to 2 (high), display modes 0 (windowed) and 1 (full screen).
    static constexpr int32_t kParticleLevels = 3;
    static constexpr int32_t kDisplayModes = 2;

    // The dock the boat lies at for the stored one, by the rule above: the stored dock when a dungeon has its
    // index; without a repository or without dungeons read, the stored dock, or 1 for one below 1.
    static int32_t DockFor(Repository* repository, int32_t stored);
    // Holds the profile's values (the file's path names it in the lines); the repository, when it has read its
    // dungeons, gives the dock's range. Answers how many values were held.
    static int32_t HoldProfile(PlayerData* profile, Repository* repository, const std::string& path);
    // Holds the settings' values; answers how many were held.
    static int32_t HoldSettings(GameSettings* settings, const std::string& path);
    // Forgets the lines said this session (a test's fresh engine).
    static void ForgetSaid();
};

}  // namespace Game
