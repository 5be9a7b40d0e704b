#pragma once
// The Game Center social platform as scripts use it. A request stores its callback in the slot of its kind and
// starts the engine's request; the engine answers later, on the main thread, by calling the static result
// methods below by name, which convert the flat records (GameCenterRecords.h) and call the stored callback.
// Requests that need a signed-in player answer their failure value at once, synchronously, when there is none.
// Each slot is overwritten by the next request of its kind and never cleared.
#include "Runtime/ScriptingAPI/GameCenterRecords.h"
#include "Runtime/ScriptingAPI/SocialPlatformRecords.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine {

struct GcLeaderboard;

// The engine's implementation of ISocialPlatform.
struct GameCenterPlatform : Transil::Object {
    TRANSIL_CLASS(GameCenterPlatform);
    using UserProfile = SocialPlatforms::Impl::UserProfile;
    using LocalUser = SocialPlatforms::Impl::LocalUser;
    using Achievement = SocialPlatforms::Impl::Achievement;
    using AchievementDescription = SocialPlatforms::Impl::AchievementDescription;
    using Score = SocialPlatforms::Impl::Score;
    using Leaderboard = SocialPlatforms::Impl::Leaderboard;
    using Done = Transil::Action<bool>;
    template <class T>
    using Loaded = Transil::Action<Transil::Array<T*>*>;

    static Done* s_AuthenticateCallback;
    static Done* s_FriendsCallback;
    static Loaded<AchievementDescription>* s_AchievementDescriptionLoaderCallback;
    static Loaded<Achievement>* s_AchievementLoaderCallback;
    static Done* s_ProgressCallback;
    static Done* s_ScoreCallback;
    static Loaded<Score>* s_ScoreLoaderCallback;
    static Done* s_LeaderboardCallback;
    static Loaded<UserProfile>* s_UsersCallback;
    static Done* s_ResetAchievements;
    static Transil::Array<AchievementDescription*>* s_adCache;
    static Transil::Array<UserProfile*>* s_friends;
    static Transil::Array<UserProfile*>* s_users;
    static LocalUser* m_LocalUser;
    // One entry per leaderboard request, kept for the whole run.
    static Transil::List<GcLeaderboard*>* m_GcBoards;

    static void StaticInit();

    // Requests.
    void Authenticate(SocialPlatforms::ILocalUser* user, Done* callback);
    void LoadFriends(SocialPlatforms::ILocalUser* user, Done* callback);
    // Made on first use; filled while signed in and still unfilled (its id "0").
    LocalUser* get_localUser();
    void LoadAchievementDescriptions(Loaded<AchievementDescription>* callback);
    void ReportProgress(Transil::String* id, double progress, Done* callback);
    void LoadAchievements(Loaded<Achievement>* callback);
    void ReportScore(int64_t score, Transil::String* board, Done* callback);
    void LoadScores(Transil::String* category, Loaded<Score>* callback);
    // The board must be this platform's own Leaderboard: another implementation raises InvalidCastException.
    void LoadScores(SocialPlatforms::ILeaderboard* board, Done* callback);
    bool GetLoading(SocialPlatforms::ILeaderboard* board);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    void LoadUsers(Transil::Array<Transil::String*>* userIds, Loaded<UserProfile>* callback);
    Leaderboard* CreateLeaderboard();
    Achievement* CreateAchievement();
    static void ResetAllAchievements(Done* callback);
    static void ShowDefaultAchievementCompletionBanner(bool value);
    static void ShowLeaderboardUI(Transil::String* leaderboardID, SocialPlatforms::TimeScope timeScope);

    // Results, called by the engine by name on the main thread.
    static void AuthenticateCallbackWrapper(int32_t result);
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t number);
    static void SetFriendImage(Texture2D* texture, int32_t number);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t number);
    static void SetUserImage(Texture2D* texture, int32_t number);
    static void TriggerUsersCallbackWrapper();
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t number);
    static void SetAchievementDescriptionImage(Texture2D* texture, int32_t number);
    // The result is not used; the engine calls the form without it.
    static void TriggerAchievementDescriptionCallback(int32_t result);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(Transil::Array<GcAchievementData>* result);
    static void ScoreLoaderCallbackWrapper(Transil::Array<GcScoreData>* result);
    static void ProgressCallbackWrapper(bool success);
    static void ScoreCallbackWrapper(bool success);
    static void LeaderboardCallbackWrapper(bool success);
    static void TriggerResetAchievementCallback(bool result);

    // The local player as the engine knows it.
    static void Internal_Authenticate();
    static bool Internal_Authenticated();
    static Transil::String* Internal_UserName();
    static Transil::String* Internal_UserID();
    static bool Internal_Underage();
    static Texture2D* Internal_UserImage();

private:
    // "Must authenticate first" is logged when not.
    bool VerifyAuthentication();
    // Whether a request may go to the service; when not signed in, the callback is answered at once with the
    // refusal (false, or no records; a null callback raises NullReferenceException).
    bool SignedInFor(Done* callback);
    template <class T>
    bool SignedInFor(Loaded<T>* callback);
    static void PopulateLocalUser();
};

// A leaderboard request: its native record, and the script leaderboard it fills.
struct GcLeaderboard : Transil::Object {
    TRANSIL_CLASS(GcLeaderboard);
    using Leaderboard = SocialPlatforms::Impl::Leaderboard;
    TRANSIL_DECLARE_FIELD(void*, m_InternalLeaderboard, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Leaderboard*, m_GenericLeaderboard, .Flags(Transil::kFieldPrivate));

    void Ctor(Leaderboard* board) { m_GenericLeaderboard = board; }
    bool Contains(Leaderboard* board) { return m_GenericLeaderboard == board; }
    // Called by the engine while the request delivers.
    void SetScores(Transil::Array<GcScoreData>* scoreDatas);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(Transil::String* title);

    void Internal_LoadScores(Transil::String* category, int32_t from, int32_t count, int32_t userScope,
                             int32_t timeScope);
    void Internal_LoadScoresWithUsers(Transil::String* category, int32_t timeScope,
                                      Transil::Array<Transil::String*>* userIDs);
    bool Loading();
    void Dispose();
    // Dispose; whatever it raises is logged.
    void Finalize();
};

}  // namespace VexilEngine
