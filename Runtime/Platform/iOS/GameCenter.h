#pragma once
// The native side of the scripts' social platform over the platform's kit (Platform/iOS/GameKit.h): the
// local player, friends and other players with their photos, achievements with their descriptions and
// images, scores and leaderboards, and the kit's screens. The kit is loaded by path on first use; without it
// every request answers its failure.
//
// Every operation is entered on the main thread. Results reach the static methods of the scripts'
// GameCenterPlatform class (and the instance methods of a GcLeaderboard) on the main thread only: the kit's
// completion handlers run on its own threads, so they hand what they received to the Game Center result
// queue, and ProcessGameCenterCallbacks, called by the player loop once per frame, makes the script calls and
// textures there. Within one request the calls keep the kit's order (a list's clear, its records, their
// images, then its final result); a final result ends a frame's delivery, so queued final results reach the
// scripts one per frame, in the order they were queued.
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <memory>
#include <string>

namespace iOS {
class GKLeaderboard;
}

namespace GameCenter {

// The local player and other players.
void Authenticate();
bool IsAuthenticated();
std::string UserName();  // "" when not supported or unknown
std::string UserID();
bool IsUnderage();
// The local player's photo once authenticated, else the placeholder texture (null without a texture module).
ScriptingObjectPtr UserImage();
void LoadFriends();
// An array of script strings (null reads as empty).
void LoadUsers(ScriptingArrayPtr identifiers);

// Achievements and scores.
void LoadAchievementDescriptions();
void LoadAchievements();
void ReportProgress(const char* identifier, double progress);
void ResetAllAchievements();
void SetShowDefaultAchievementBanner(bool show);
void ReportScore(SInt64 score, const char* category);
// The all-time top score of the category, for GameCenterPlatform.
void LoadScores(const char* category);

// The kit's screens.
void ShowAchievementsUI();
void ShowLeaderboardUI();
void ShowSpecificLeaderboardUI(const char* category, SInt32 timeScope);

// Puts every process-wide value of the support back as at start (the kit's table and load attempt, the
// state, the report cache, the screens' wrappers, the leaderboard owners) and empties the result queue.
// Tests; main thread, with no request in flight.
void ResetForTests();

}  // namespace GameCenter

// The native companion of one script GcLeaderboard object; the script object owns it (the internal calls
// make and free it). Main thread.
class GcLeaderboardNative {
public:
    GcLeaderboardNative() = default;
    ~GcLeaderboardNative();
    GcLeaderboardNative(const GcLeaderboardNative&) = delete;
    GcLeaderboardNative& operator=(const GcLeaderboardNative&) = delete;

    void Clear();
    void CreateLeaderboard();
    // An array of script strings: the players whose scores are asked for.
    void CreateLeaderboardWithPlayerIDs(ScriptingArrayPtr playerIDs);
    void SetOwner(ScriptingObjectPtr owner);
    void LoadScores(const char* category, SInt32 rangeStart, SInt32 rangeLength, SInt32 playerScope, SInt32 timeScope);
    bool IsLoading() const;
    // Drops the leaderboard and the owner: results still on their way no longer reach the owner.
    void Release();

private:
    std::shared_ptr<iOS::GKLeaderboard> m_Leaderboard;
    // The owner is held by the Game Center support under this key (0: none) while results may come, so that
    // the script object lives until they did, and no more: holding it for good would keep it from ever
    // being collected, since it owns this record.
    UInt32 m_Owner = 0;
};

// The result queue's drain: the player loop's last step of each frame. Main thread.
void ProcessGameCenterCallbacks();
